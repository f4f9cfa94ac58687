// The page around the game: its tools (full screen, download and upload of
// the save, the handbooks), its notes, the start-up with the stored save,
// and the service worker that keeps the site for offline play.
import createKorven from './korven.js';
import { attach, consoleSide, halt, keysDelivered, layout, whenWaiting } from './host.js';
import { placeKeys, setKeyLanguage, startKeys } from './keys.js';
import { oneTab, openDatabase, readStored, storageIsTemporary, writeStored, writeStoredFile } from './storage.js';
import { download, fileOf, folderFiles, gameStored, readUpload, startTransfer } from './transfer.js';
import { LANGUAGES, firstLanguage, onLanguage, say, setPageLanguage } from './words.js';

const SAVE_FOLDER = '/save';
const $ = (id) => document.getElementById(id);
const canvas = $('screen');

// A text of the page that is worded again when the player switches the
// language; a plain string stays as it was said (it may hold the game's
// words in the language of that moment).
const words = (name, ...parts) => () => say(name, ...parts);
const worded = (text) => (typeof text === 'function' ? text() : text || '');

// --- notes of the page, in its language; they fade after a while, except
// one that says why the game cannot go on yet, which stays until it can.

let noteTimer = null;
let noteText = null;
let noteStays = false;
function note(text, kind, stays = false) {
  const el = $('note');
  clearTimeout(noteTimer);
  noteText = text;
  noteStays = stays;
  el.textContent = worded(text);
  el.className = kind || '';
  if (!text || stays) return;
  noteTimer = setTimeout(() => {
    el.classList.add('fading');
    noteTimer = setTimeout(() => {
      noteText = null;
      el.textContent = '';
      el.className = '';
    }, 700);
  }, kind === 'error' ? 15000 : 8000);
}

// A tap on a note puts it away at once, unless it is all the page shows.
$('note').addEventListener('click', () => {
  if (!noteStays) note('');
});

let failureText = null;
function fail(text) {
  halt();
  failureText = text;
  $('failure-text').textContent = worded(text);
  $('failure').hidden = false;
}
$('reload').addEventListener('click', () => location.reload());

// A question of the page, answered with its button or "Abbrechen".
let asking = false;
let asked = null;
function ask(text, yes) {
  return new Promise((resolve) => {
    asking = true;
    asked = { text, yes };
    $('ask-text').textContent = worded(text);
    $('ask-yes').textContent = worded(yes);
    $('ask').hidden = false;
    $('ask-yes').focus();
    const done = (answer) => {
      asking = false;
      asked = null;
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

// What stands on the page takes the new language at once.
onLanguage(() => {
  if (noteText && $('note').textContent) $('note').textContent = worded(noteText);
  if (failureText) $('failure-text').textContent = worded(failureText);
  if (asked) {
    $('ask-text').textContent = worded(asked.text);
    $('ask-yes').textContent = worded(asked.yes);
  }
});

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
  note(result.error || words('downloaded'), result.error ? 'error' : '');
});

// The handbooks open beside the game, which keeps the keys.
for (const id of ['handbook', 'manual']) $(id).addEventListener('click', () => canvas.focus());

// --- the language of the page and the game's screens: the player's
// choice, kept by the page; on the first visit the browser's languages
// decide (English when they name English before German). The page's texts
// switch at once, the game's at its next key wait.

const GAME_LANGUAGES = { de: 0, en: 1 };  // as the module counts them
let language = firstLanguage();
let game = null;
function showLanguage() {
  for (const l of LANGUAGES) $('lang-' + l).setAttribute('aria-pressed', String(l === language));
  setPageLanguage(language);
}
// The game takes it at its next key wait.
function tellLanguage() {
  setKeyLanguage(language);
  if (game) game._korven_set_language(GAME_LANGUAGES[language]);
}
for (const l of LANGUAGES) {
  $('lang-' + l).addEventListener('click', () => {
    language = l;
    try {
      localStorage.setItem('korven-sprache', l);
    } catch (e) {}
    showLanguage();
    tellLanguage();
    placeKeys();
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
    note(words('storeRefused'), 'error');
  } else if (storageRefused) {
    storageRefused = false;
    note('');
  }
  return done ? 1 : 0;
}

// One file of the folder, as the journal of keys adds a key to it.
async function storeFile(folder, name) {
  if (stopped) await stopped;
  const done = await writeStoredFile(name, fileOf(folder, name));
  if (!done && !storageRefused) {
    storageRefused = true;
    note(words('storeRefused'), 'error');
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
    note(say('notLoadedBecause', result.error), 'error');
    return;
  }
  if ((keysDelivered() > 0 || (await gameStored())) &&
      !(await ask(words('replaceGame'), words('loadAnswer')))) {
    note(words('notLoaded'));
    return;
  }
  // The running game must never save over the loaded one: its saves wait,
  // and the page starts again with the loaded save.
  await whenWaiting();
  let release;
  stopped = new Promise((resolve) => (release = resolve));
  if (await writeStored(result.files)) {
    try {
      sessionStorage.setItem('korven-note', 'loaded');  // said after the reload
    } catch (e) {}
    location.reload();
    return;
  }
  stopped = null;
  release();
  note(words('notLoadedStoreRefused'), 'error');
});

// Said once a session: a private window keeps the save only while it is open.
async function tellTemporaryStorage() {
  if (!(await storageIsTemporary())) return;
  try {
    if (sessionStorage.getItem('korven-temporary')) return;
    sessionStorage.setItem('korven-temporary', '1');
  } catch (e) {}
  note(words('temporary'), 'error');
}

// --- start: the font, the stored save into the game's folder, then the game

const settings = {
  korvenHost: {
    ...consoleSide(storeFolder, storeFile, fail),
    // The players stopped after a race, and that was saved.
    stopped: () => note(words('stopped')),
  },
  preRun: [
    () => {
      settings.addRunDependency('korven-start');
      settings.FS.mkdir(SAVE_FOLDER);
      const font = fetch('font.psf').then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.statusText))));
      enableTools(false);
      const stored = oneTab((other) => {
        if (other) note(words('otherTab'), 'error', true);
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
            note(words('noStorage'), 'error');
          }
          settings.removeRunDependency('korven-start');
        })
        .catch(() => fail(words('pageIncomplete')));
    },
  ],
  onRuntimeInitialized: () => {
    game = settings;
    tellLanguage();
    attach(settings);
    startTransfer(settings);
    startKeys(settings, () => asking);
  },
  onAbort: () => fail(words('gameFault')),
  print: () => {},
};

try {
  const name = sessionStorage.getItem('korven-note');
  if (name) {
    sessionStorage.removeItem('korven-note');
    if (typeof say(name) === 'string') note(words(name));
  }
} catch (e) {}
layout();
canvas.focus();
createKorven(settings).catch(() => fail(words('pageIncomplete')));

// The site's files kept for offline play; a new build is taken when served.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
}
