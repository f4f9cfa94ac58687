// The page around the game: its tools (full screen, download and upload of
// the save, the handbooks), its notes, the start-up with the stored save,
// and the service worker that keeps the site for offline play.
import createKorven from './korven.js';
import { attach, consoleSide, halt, keysDelivered, layout, whenWaiting } from './host.js';
import { setKeyLanguage, startKeys } from './keys.js';
import { oneTab, openDatabase, readStored, storageIsTemporary, writeStored } from './storage.js';
import { download, folderFiles, gameStored, readUpload, startTransfer } from './transfer.js';

const SAVE_FOLDER = '/save';
const $ = (id) => document.getElementById(id);
const canvas = $('screen');

// --- notes of the page (German, like the game); they fade after a while.

let noteTimer = null;
function note(text, kind) {
  const el = $('note');
  clearTimeout(noteTimer);
  el.textContent = text || '';
  el.className = kind || '';
  if (!text) return;
  noteTimer = setTimeout(() => {
    el.classList.add('fading');
    noteTimer = setTimeout(() => {
      el.textContent = '';
      el.className = '';
    }, 700);
  }, kind === 'error' ? 15000 : 8000);
}

// A tap on a note puts it away at once.
$('note').addEventListener('click', () => note(''));

function fail(text) {
  halt();
  $('failure-text').textContent = text;
  $('failure').hidden = false;
}
$('reload').addEventListener('click', () => location.reload());

// A question of the page, answered with its button or "Abbrechen".
let asking = false;
function ask(text, yes) {
  return new Promise((resolve) => {
    asking = true;
    $('ask-text').textContent = text;
    $('ask-yes').textContent = yes;
    $('ask').hidden = false;
    $('ask-yes').focus();
    const done = (answer) => {
      asking = false;
      $('ask').hidden = true;
      $('ask-yes').onclick = null;
      $('ask-no').onclick = null;
      canvas.focus();
      resolve(answer);
    };
    $('ask-yes').onclick = () => done(true);
    $('ask-no').onclick = () => done(false);
  });
}

// --- the tools

const tools = $('tools');
$('menu').addEventListener('click', () => {
  const open = !tools.classList.contains('open');
  tools.classList.toggle('open', open);
  $('menu').setAttribute('aria-expanded', String(open));
});
tools.addEventListener('click', (e) => {
  if (e.target.closest('button, a')) {
    tools.classList.remove('open');
    $('menu').setAttribute('aria-expanded', 'false');
  }
});

function enableTools(on) {
  for (const id of ['download', 'load']) $(id).disabled = !on;
}

$('fullscreen').addEventListener('click', () => {
  const app = $('app');
  if (document.fullscreenElement) document.exitFullscreen();
  else if (app.requestFullscreen) app.requestFullscreen().catch(() => {});
  canvas.focus();
});

$('download').addEventListener('click', async () => {
  canvas.focus();
  await whenWaiting();
  const result = await download();
  note(result.error || 'Der Spielstand wurde heruntergeladen.', result.error ? 'error' : '');
});

// The handbooks open beside the game, which keeps the keys.
for (const id of ['handbook', 'manual']) $(id).addEventListener('click', () => canvas.focus());

// --- the language of the game's screens: the player's choice, kept by the
// page; on the first visit the browser's languages decide (English when
// they name English before German).

const LANGUAGES = { de: 0, en: 1 };
function firstLanguage() {
  try {
    const kept = localStorage.getItem('korven-sprache');
    if (kept in LANGUAGES) return kept;
  } catch (e) {}
  for (const tag of navigator.languages || [navigator.language || '']) {
    const l = String(tag).toLowerCase().split('-')[0];
    if (l in LANGUAGES) return l;
  }
  return 'de';
}
let language = firstLanguage();
let game = null;
function showLanguage() {
  for (const l of Object.keys(LANGUAGES)) $('lang-' + l).setAttribute('aria-pressed', String(l === language));
}
// The game takes it at its next key wait.
function tellLanguage() {
  setKeyLanguage(language);
  if (game) game._korven_set_language(LANGUAGES[language]);
}
for (const l of Object.keys(LANGUAGES)) {
  $('lang-' + l).addEventListener('click', () => {
    language = l;
    try {
      localStorage.setItem('korven-sprache', l);
    } catch (e) {}
    showLanguage();
    tellLanguage();
    canvas.focus();
  });
}
showLanguage();
setKeyLanguage(language);

// --- the save in the browser

let storageRefused = false;
let stopped = null;  // set while a loaded save replaces the stored one

async function storeFolder(folder) {
  if (stopped) await stopped;
  const done = await writeStored(folderFiles(folder));
  if (!done) {
    storageRefused = true;
    note('Der Browser hat das Speichern abgelehnt (privates Fenster oder kein Platz): der Spielstand ist nicht gespeichert.', 'error');
  } else if (storageRefused) {
    storageRefused = false;
    note('');
  }
  return done ? 1 : 0;
}

const upload = $('upload');
$('load').addEventListener('click', () => upload.click());
upload.addEventListener('change', async () => {
  const list = Array.from(upload.files);
  upload.value = '';
  canvas.focus();
  if (list.length === 0) return;
  const result = await readUpload(list);
  if (result.error) {
    note('Nicht geladen: ' + result.error + ' Der bisherige Spielstand bleibt.', 'error');
    return;
  }
  if ((keysDelivered() > 0 || (await gameStored())) &&
      !(await ask('Der geladene Spielstand ersetzt das Spiel, das hier läuft. Jetzt laden?', 'Laden'))) {
    note('Nicht geladen. Der bisherige Spielstand bleibt.');
    return;
  }
  // The running game must never save over the loaded one: its saves wait,
  // and the page starts again with the loaded save.
  await whenWaiting();
  let release;
  stopped = new Promise((resolve) => (release = resolve));
  if (await writeStored(result.files)) {
    try {
      sessionStorage.setItem('korven-note', 'Der Spielstand wurde geladen.');
    } catch (e) {}
    location.reload();
    return;
  }
  stopped = null;
  release();
  note('Nicht geladen: der Browser hat das Speichern abgelehnt. Der bisherige Spielstand bleibt.', 'error');
});

// Said once a session: a private window keeps the save only while it is open.
async function tellTemporaryStorage() {
  if (!(await storageIsTemporary())) return;
  try {
    if (sessionStorage.getItem('korven-temporary')) return;
    sessionStorage.setItem('korven-temporary', '1');
  } catch (e) {}
  note('Dieses Fenster speichert nur vorübergehend (privates Fenster?): der Spielstand geht verloren, wenn das Fenster geschlossen wird.', 'error');
}

// --- start: the font, the stored save into the game's folder, then the game

const settings = {
  korvenHost: {
    ...consoleSide(storeFolder, fail),
    // The players stopped after a race, and that was saved.
    stopped: () => note('Das Spiel ist gespeichert. Sie können das Fenster jetzt schließen.'),
  },
  preRun: [
    () => {
      settings.addRunDependency('korven-start');
      settings.FS.mkdir(SAVE_FOLDER);
      const font = fetch('font.psf').then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.statusText))));
      enableTools(false);
      const stored = oneTab((other) => {
        if (other) note('Das Spiel ist schon in einem anderen Fenster geöffnet. Es geht hier weiter, sobald jenes geschlossen ist.', 'error');
        else note('');
      })
        .then(openDatabase)
        .then(readStored);
      Promise.all([font, stored])
        .then(([fontBytes, files]) => {
          enableTools(true);
          settings.FS.writeFile('/font.psf', new Uint8Array(fontBytes));
          if (files) {
            for (const [name, bytes] of files) settings.FS.writeFile(SAVE_FOLDER + '/' + name, bytes);
            tellTemporaryStorage();
          } else {
            storageRefused = true;
            note('Dieser Browser lässt die Seite nichts speichern (privates Fenster?): das Spiel kann nicht gespeichert werden.', 'error');
          }
          settings.removeRunDependency('korven-start');
        })
        .catch(() => fail('Die Seite konnte nicht vollständig geladen werden. Bitte neu laden.'));
    },
  ],
  onRuntimeInitialized: () => {
    game = settings;
    tellLanguage();
    attach(settings);
    startTransfer(settings);
    startKeys(settings, () => asking);
  },
  onAbort: () => fail('Das Spiel wurde wegen eines Fehlers beendet. Der zuletzt gespeicherte Spielstand bleibt erhalten.'),
  print: () => {},
};

try {
  const text = sessionStorage.getItem('korven-note');
  if (text) {
    sessionStorage.removeItem('korven-note');
    note(text);
  }
} catch (e) {}
layout();
canvas.focus();
createKorven(settings).catch(() => fail('Die Seite konnte nicht vollständig geladen werden. Bitte neu laden.'));

// The site's files kept for offline play; a new build is taken when served.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
}
