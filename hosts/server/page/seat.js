// A seat's page: the game's live screen from the server, this seat's keys
// to it, whose turn it is and whether the page is connected, the host's
// invitations for the other players, and the page's language. A lost
// connection comes back by itself.
import { forgetScreen, isMine, layout, setSender, takeScreen, takeWait, useFont } from './host.js';
import { placeKeys, setKeyLanguage, startKeys } from './keys.js';
import { LANGUAGES, firstLanguage, onLanguage, setPageLanguage } from './words.js';

const $ = (id) => document.getElementById(id);
const canvas = $('screen');

const TEXTS = {
  de: {
    turnOf: (name) => name + ' ist am Zug',
    yourTurn: (name) => name + ' ist am Zug – Sie sind dran',
    host: 'Der Gastgeber ist am Zug',
    anyone: 'Jeder darf weiterblättern',
    connected: 'verbunden',
    disconnected: 'nicht verbunden – neuer Versuch …',
    invite: 'Einladungen (jeder Link ist ein Platz am Spiel):',
    copy: 'Kopieren',
    copied: 'Kopiert',
    notify: 'Benachrichtigen',
    notifyTitle: 'Korven: Sie sind am Zug',
    failed: 'Das Spiel wurde wegen eines Fehlers angehalten. Es geht beim nächsten Verbinden mit dem letzten Stand weiter.',
    gone: 'Dieses Spiel gibt es auf dem Server nicht (mehr).',
    reload: 'Neu laden',
    qr: (name) => 'QR-Code für ' + name,
  },
  en: {
    turnOf: (name) => name + "'s turn",
    yourTurn: (name) => name + "'s turn – it's you",
    host: "The host's turn",
    anyone: 'Anyone may go on',
    connected: 'connected',
    disconnected: 'not connected – trying again …',
    invite: 'Invitations (each link is a seat at the game):',
    copy: 'Copy',
    copied: 'Copied',
    notify: 'Notify me',
    notifyTitle: "Korven: it's your turn",
    failed: 'The game was stopped by an error. It goes on from its last state at the next connection.',
    gone: 'This game does not exist on the server (any more).',
    reload: 'Reload',
    qr: (name) => 'QR code for ' + name,
  },
};

// --- the language: the player's choice as the local page keeps it

let language = firstLanguage();
const t = (name, ...parts) => {
  const v = TEXTS[language][name];
  return typeof v === 'function' ? v(...parts) : v;
};

let socket = null;
let connected = false;
let wait = null;
let links = [];

function sendLine(line) {
  if (!socket || socket.readyState !== WebSocket.OPEN) return false;
  socket.send(line);
  return true;
}
setSender(sendLine);

function showLanguage() {
  for (const l of LANGUAGES) $('lang-' + l).setAttribute('aria-pressed', String(l === language));
  setPageLanguage(language);
  setKeyLanguage(language);
  $('notify').textContent = t('notify');
  $('reload').textContent = t('reload');
  showStatus();
  showLinks();
}
for (const l of LANGUAGES) {
  $('lang-' + l).addEventListener('click', () => {
    language = l;
    try {
      localStorage.setItem('korven-sprache', l);
    } catch (e) {}
    showLanguage();
    // The game's screens follow at its next key wait, for every seat.
    sendLine('l ' + l);
    placeKeys();
    canvas.focus();
  });
}
onLanguage(() => showStatus());

// --- whose turn, and the connection

const baseTitle = document.title;
function showStatus() {
  const turn = $('turn');
  if (!wait) turn.textContent = '';
  else if (wait.whose > 0) {
    const name = (wait.names[wait.whose - 1] || '').trim() || String(wait.whose);
    turn.textContent = wait.mine ? t('yourTurn', name) : t('turnOf', name);
  } else if (wait.whose < 0) {
    const name = (wait.names[0] || '').trim();
    turn.textContent = name ? t('turnOf', name) : t('host');
  } else turn.textContent = t('anyone');
  turn.classList.toggle('mine', !!(wait && wait.mine && wait.whose !== 0));
  $('link').textContent = connected ? t('connected') : t('disconnected');
  $('link').classList.toggle('off', !connected);
  document.title = wait && wait.mine && wait.whose !== 0 && wait.waiting ? '\u25b6 ' + baseTitle : baseTitle;
  // The on-screen keys are off while the question is another seat's.
  for (const b of $('touchkeys').querySelectorAll('button')) b.disabled = !isMine();
}

// A turn of this seat's player begins: said in the title, by the phone's
// vibration and, where the player allowed it, by a notification.
function turnBegins() {
  if (navigator.vibrate) navigator.vibrate(200);
  if (document.hidden && 'Notification' in window && Notification.permission === 'granted') {
    try {
      new Notification(t('notifyTitle'));
    } catch (e) {}
  }
}
$('notify').addEventListener('click', () => {
  if ('Notification' in window) Notification.requestPermission().catch(() => {});
  canvas.focus();
});

// --- the host's invitations: a link per player, with a copy button and a
// QR code

function showLinks() {
  const box = $('invite');
  box.hidden = links.length < 2;
  $('invite-title').textContent = t('invite');
  const list = $('links');
  list.replaceChildren();
  for (const l of links) {
    const li = document.createElement('li');
    const a = document.createElement('a');
    a.href = l.path;
    a.textContent = l.name.trim();
    a.target = '_blank';
    a.rel = 'noopener';
    const copy = document.createElement('button');
    copy.type = 'button';
    copy.textContent = t('copy');
    copy.addEventListener('click', async () => {
      try {
        await navigator.clipboard.writeText(a.href);
        copy.textContent = t('copied');
      } catch (e) {}
    });
    const qr = document.createElement('img');
    qr.src = l.path + '/qr.svg';
    qr.alt = t('qr', l.name.trim());
    li.append(a, copy, qr);
    list.appendChild(li);
  }
  placeKeys();
}

function fail(text) {
  $('failure-text').textContent = text;
  $('failure').hidden = false;
}
$('reload').addEventListener('click', () => location.reload());

// --- the connection: it comes back by itself, and then starts from the
// whole screen

let retry = 500;
function connect() {
  const url = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + location.pathname.replace(/\/$/, '') + '/ws';
  socket = new WebSocket(url);
  socket.addEventListener('open', () => {
    connected = true;
    retry = 500;
    forgetScreen();
    sendLine('l ' + language);
    showStatus();
  });
  socket.addEventListener('message', (e) => {
    for (const line of String(e.data).split('\n')) {
      if (!line) continue;
      const m = JSON.parse(line);
      if (m.t === 'screen') takeScreen(m);
      else if (m.t === 'wait') {
        const before = wait;
        wait = m;
        takeWait(m);
        if (m.mine && m.whose !== 0 && m.waiting && !(before && before.mine && before.whose === m.whose)) turnBegins();
        showStatus();
      } else if (m.t === 'invite') {
        links = m.links;
        showLinks();
      } else if (m.t === 'state') {
        if (m.state === 'failed') fail(t('failed'));
        else $('failure').hidden = true;
      }
    }
  });
  socket.addEventListener('close', () => {
    connected = false;
    showStatus();
    setTimeout(connect, retry);
    retry = Math.min(retry * 2, 8000);
  });
}

fetch('/s/font.psf')
  .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.statusText))))
  .then(useFont)
  .catch(() => fail(t('gone')));
showLanguage();
startKeys({}, () => false);
layout();
canvas.focus();
connect();
