// The page around the game: the canvas, the keys, the save in the browser's
// IndexedDB, download and upload of the save, and the small read-only hook
// window.korven.screen() that the browser tests read the screen through.
// Loaded before the game's module, which finds its settings in Module.
'use strict';

var Module = (function () {
  const Module = {};
  const WIDTH = 640;
  const HEIGHT = 400;
  const ROWS = 25;
  const COLUMNS = 80;
  const SAVE_FOLDER = '/save';
  const NO_KEY = 0x7fffffff;

  // The six files of a saved game: the three game files always, the race
  // files together or not at all, each of fixed records and so of one
  // length; and the game's own line naming the program that comes next,
  // which the game passes over when it does not fit the other files.
  const SAVE_FILES = [
    { name: 'SPIELER.DAT', length: 5 * 47, needed: true },
    { name: 'PFERDE.DAT', length: 40 * 57, needed: true },
    { name: 'JOCKEY.DAT', length: 12 * 13, needed: true },
    { name: 'RENNEN.DAT', length: 10 * 100, needed: false },
    { name: 'WETTE.DAT', length: 10, needed: false },
    { name: 'ABLAUF.DAT', line: true, needed: false },
  ];
  const RECORD_LENGTH = 4096;
  const MARKER = 'SPEICHER.MRK';
  const TEMP_SUFFIX = '.NEU';

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const picture = canvas.getContext('2d', { alpha: false });

  // --- messages of the page (German, like the game)

  function note(text, kind) {
    const el = $('note');
    el.textContent = text || '';
    el.className = kind || '';
  }

  let halted = false;
  function fail(text) {
    halted = true;
    $('failure-text').textContent = text;
    $('failure').hidden = false;
  }

  // --- keys

  const queue = [];
  let wake = null;
  let waiting = false;
  let waitStarted = [];
  let keyAt = null;

  function deliver(code) {
    if (keyAt === null) keyAt = performance.now();
    if (wake) {
      const w = wake;
      wake = null;
      waiting = false;
      w(code);
    } else {
      queue.push(code);
    }
  }

  // The game waits only for keys, and saves only between two waits; a game
  // that has stopped with a fault saves nothing more.
  function whenWaiting() {
    return waiting || halted ? Promise.resolve() : new Promise((resolve) => waitStarted.push(resolve));
  }

  const NAMED = {
    ArrowUp: -72, ArrowDown: -80, ArrowLeft: -75, ArrowRight: -77, Up: -72, Down: -80, Left: -75, Right: -77,
    Home: -71, End: -79, Insert: -82, Delete: -83, Del: -83, PageUp: -73, PageDown: -81,
    Backspace: 8, Tab: 9, Enter: 13, Escape: 27, Esc: 27,
  };

  // A key event in the game's key model: the key's character for printable
  // keys (so every keyboard layout types what it shows), its name for the
  // others; null when the game has no use for it.
  function codeOf(e) {
    if (Object.prototype.hasOwnProperty.call(NAMED, e.key)) return NAMED[e.key];
    const f = /^F([1-9]|1[0-2])$/.exec(e.key);
    if (f) {
      const n = Number(f[1]);
      return -(n <= 10 ? 58 + n : 122 + n);
    }
    const chars = Array.from(e.key);
    if (chars.length === 1 && e.key !== 'Dead') return chars[0].codePointAt(0);
    return null;
  }

  function ownTarget(target) {
    if (target === typing) return true;
    const tag = target && target.tagName;
    return !(tag === 'BUTTON' || tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA' || tag === 'A' || tag === 'LABEL');
  }

  window.addEventListener('keydown', (e) => {
    if (e.isComposing || e.keyCode === 229) return;  // a device keyboard: the input field takes it
    if (!ownTarget(e.target)) return;
    const altGr = e.getModifierState && e.getModifierState('AltGraph');
    if ((e.ctrlKey || e.altKey || e.metaKey) && !altGr) return;  // the browser's own shortcuts
    const code = codeOf(e);
    if (code === null) return;
    // Function keys end a wait for any key, but stay the browser's (F5, F11, F12).
    const functionKey = /^F\d+$/.test(e.key);
    if (!functionKey) e.preventDefault();
    deliver(code);
  });

  // The device's own keyboard on touch screens: a hidden field whose text
  // changes are passed on as typed keys and Backspaces.
  const typing = $('typing');
  let typed = '';
  typing.addEventListener('input', () => {
    const now = typing.value;
    let same = 0;
    while (same < typed.length && same < now.length && typed[same] === now[same]) ++same;
    for (let i = typed.length; i > same; --i) deliver(8);
    for (const ch of now.slice(same)) deliver(ch === '\n' ? 13 : ch.codePointAt(0));
    typed = now;
  });
  typing.addEventListener('blur', () => {
    typing.value = '';
    typed = '';
  });

  const touchKeys = $('touchkeys');
  const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)');
  function showTouchKeys(on) {
    touchKeys.hidden = !on;
    layout();
  }
  if (coarse && coarse.matches) touchKeys.hidden = false;
  window.addEventListener('touchstart', () => { if (touchKeys.hidden) showTouchKeys(true); }, { passive: true });
  touchKeys.addEventListener('pointerdown', (e) => {
    const button = e.target.closest('button');
    if (!button) return;
    e.preventDefault();  // the device keyboard stays as it is
    if (button.dataset.code === 'keyboard') {
      if (document.activeElement === typing) typing.blur();
      else typing.focus({ preventScroll: true });
      return;
    }
    deliver(Number(button.dataset.code));
  });

  // --- the screen

  function layout() {
    const stage = $('stage');
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min((stage.clientWidth * ratio) / WIDTH, (stage.clientHeight * ratio) / HEIGHT);
    // Whole multiples of the picture in device pixels keep every pixel crisp.
    // On dense phone screens a whole multiple may leave much of the screen
    // empty; there the picture fills the room, its pixels still square-edged.
    const whole = Math.floor(room);
    const scale = whole >= 1 && (ratio < 2 || whole / room >= 0.75) ? whole : room;
    canvas.style.width = (WIDTH * scale) / ratio + 'px';
    canvas.style.height = (HEIGHT * scale) / ratio + 'px';
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  $('fullscreen').addEventListener('click', () => {
    const app = $('app');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (app.requestFullscreen) app.requestFullscreen().catch(() => {});
    canvas.focus();
  });

  let shown = null;
  const stats = { titleAt: null, keyToPicture: [] };

  function present(rgba, text, colours, row, column, visible) {
    picture.putImageData(new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, rgba, WIDTH * HEIGHT * 4), WIDTH, HEIGHT), 0, 0);
    shown = { text: Module.UTF8ToString(text), colours: Module.HEAPU8.slice(colours, colours + ROWS * COLUMNS * 2), row, column, visible: visible !== 0 };
    if (stats.titleAt === null) stats.titleAt = performance.now();
    if (keyAt !== null) {
      stats.keyToPicture.push(performance.now() - keyAt);
      if (stats.keyToPicture.length > 5000) stats.keyToPicture.shift();
      keyAt = null;
    }
    // Names and amounts are typed with the device's keyboard on touch screens.
    if (!touchKeys.hidden) {
      if (shown.visible && document.activeElement !== typing) typing.focus({ preventScroll: true });
      else if (!shown.visible && document.activeElement === typing) typing.blur();
    }
  }

  window.korven = Object.freeze({
    // The screen as the player sees it: rows (Unicode), DOS colours, the
    // cursor counted from 1, and whether the game waits for a key.
    screen() {
      if (!shown) return null;
      const rows = shown.text.split('\n').slice(0, ROWS);
      const fg = [];
      const bg = [];
      for (let r = 0; r < ROWS; ++r) {
        const f = [];
        const b = [];
        for (let c = 0; c < COLUMNS; ++c) {
          f.push(shown.colours[(r * COLUMNS + c) * 2]);
          b.push(shown.colours[(r * COLUMNS + c) * 2 + 1]);
        }
        fg.push(f);
        bg.push(b);
      }
      return { rows, fg, bg, cursor: { row: shown.row, col: shown.column, visible: shown.visible }, waiting };
    },
    // Load and draw times for the benchmark, in milliseconds.
    stats() {
      return { titleAt: stats.titleAt, keyToPicture: stats.keyToPicture.slice() };
    },
  });

  // --- the save in IndexedDB: one record per file, every write one
  // transaction, so the stored folder changes whole or not at all. (The
  // IDBFS of this Emscripten loses the error of a refused write and never
  // calls back, so a full quota would hang the game; hence the page's own.)

  let database = null;
  let storageRefused = false;
  let stopped = null;  // set while a loaded save replaces the stored one

  function openDatabase() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open('korven', 1);
      } catch (e) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => resolve(request.result);
      request.onerror = (e) => {
        e.preventDefault();
        resolve(null);
      };
    });
  }

  function readStored() {
    return new Promise((resolve) => {
      if (!database) {
        resolve(null);
        return;
      }
      try {
        const store = database.transaction('files', 'readonly').objectStore('files');
        const keys = store.getAllKeys();
        const values = store.getAll();
        values.onsuccess = () => {
          const files = new Map();
          keys.result.forEach((name, i) => files.set(name, new Uint8Array(values.result[i])));
          resolve(files);
        };
        values.onerror = (e) => {
          e.preventDefault();
          resolve(null);
        };
      } catch (e) {
        resolve(null);
      }
    });
  }

  function writeStored(files) {
    return new Promise((resolve) => {
      if (!database) {
        resolve(false);
        return;
      }
      let transaction;
      try {
        try {
          transaction = database.transaction('files', 'readwrite', { durability: 'strict' });
        } catch (e) {
          transaction = database.transaction('files', 'readwrite');
        }
        const store = transaction.objectStore('files');
        store.clear();
        for (const [name, bytes] of files) store.put(bytes, name);
      } catch (e) {
        resolve(false);
        return;
      }
      transaction.oncomplete = () => resolve(true);
      transaction.onerror = (e) => {
        e.preventDefault();
        resolve(false);
      };
      transaction.onabort = () => resolve(false);
    });
  }

  function folderFiles(folder) {
    const files = new Map();
    for (const name of Module.FS.readdir(folder)) {
      const path = folder + '/' + name;
      if (name !== '.' && name !== '..' && Module.FS.isFile(Module.FS.stat(path).mode)) files.set(name, Module.FS.readFile(path));
    }
    return files;
  }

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

  // The stored save as the game would read it: an interrupted save is
  // finished (with its marker) or dropped (without), as at a start.
  function wholeSave(stored) {
    const committed = stored.has(MARKER);
    const files = new Map();
    for (const f of SAVE_FILES) {
      const bytes = committed && stored.has(f.name + TEMP_SUFFIX) ? stored.get(f.name + TEMP_SUFFIX) : stored.get(f.name);
      if (bytes) files.set(f.name, bytes);
    }
    return files;
  }

  // --- download and upload of the save

  $('download').addEventListener('click', async () => {
    canvas.focus();
    await whenWaiting();
    const stored = await readStored();
    const files = stored ? wholeSave(stored) : new Map();
    if (!files.has('SPIELER.DAT')) {
      note('Es ist noch kein Spiel gespeichert.', 'error');
      return;
    }
    const entries = {};
    for (const [name, bytes] of files) entries[name] = bytes;
    const zip = fflate.zipSync(entries, { level: 0 });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([zip], { type: 'application/zip' }));
    link.download = 'korven-spielstand.zip';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    note('Der Spielstand wurde heruntergeladen.');
  });

  // The handbooks open beside the game, which keeps the keys.
  for (const id of ['handbook', 'manual']) $(id).addEventListener('click', () => canvas.focus());

  const upload = $('upload');
  $('load').addEventListener('click', () => upload.click());

  // A zip's own checksums (CRC-32 from its central directory) by entry name,
  // to find damage that still unpacks: the zip library does not check them.
  function zipChecksums(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = bytes.length - 22;
    while (end >= 0 && view.getUint32(end, true) !== 0x06054b50) --end;
    if (end < 0) return null;
    const sums = new Map();
    let at = view.getUint32(end + 16, true);
    for (let i = view.getUint16(end + 10, true); i > 0; --i) {
      if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) return null;
      const nameLength = view.getUint16(at + 28, true);
      const name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
      sums.set(name, view.getUint32(at + 16, true));
      at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
    }
    return sums;
  }

  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  // Plain text as the game writes its record: the program that comes next
  // with its fingerprint, then lines of what it takes up (a line end from
  // another system included).
  function shortLine(bytes) {
    if (bytes.length === 0 || bytes.length > RECORD_LENGTH) return false;
    return /^[!-~]+ [0-9a-f]{16}(\r?\n[ -~]*)*(\r?\n)?$/.test(String.fromCharCode(...bytes));
  }

  // The files of an upload by name, or a German reason why it is no save.
  async function readUpload(list) {
    const found = new Map();
    const add = (path, bytes) => {
      const base = path.split('/').pop();
      if (path.endsWith('/') || path.startsWith('__MACOSX/') || base === '' || base === '.DS_Store') return null;
      const name = base.toUpperCase();
      if (!SAVE_FILES.some((f) => f.name === name)) return 'Die Datei ' + base + ' gehört nicht zu einem Spielstand.';
      if (found.has(name)) return name + ' ist doppelt dabei.';
      found.set(name, bytes);
      return null;
    };
    for (const file of list) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (/\.zip$/i.test(file.name) || (bytes[0] === 0x50 && bytes[1] === 0x4b)) {
        const damaged = { error: 'Die Zip-Datei ' + file.name + ' ist beschädigt oder keine Zip-Datei.' };
        let entries;
        const sums = zipChecksums(bytes);
        try {
          entries = fflate.unzipSync(bytes);
        } catch (e) {
          return damaged;
        }
        if (!sums) return damaged;
        for (const path of Object.keys(entries)) if (sums.get(path) !== crc32(entries[path])) return damaged;
        for (const path of Object.keys(entries)) {
          const error = add(path, entries[path]);
          if (error) return { error };
        }
      } else {
        const error = add(file.name, bytes);
        if (error) return { error };
      }
    }
    for (const f of SAVE_FILES) {
      const bytes = found.get(f.name);
      if (!bytes) {
        if (f.needed) return { error: 'Es fehlt ' + f.name + '.' };
        continue;
      }
      if (f.line) {
        if (!shortLine(bytes)) return { error: f.name + ' ist keine Zeile eines Spielstands.' };
      } else if (bytes.length !== f.length) {
        return { error: f.name + ' hat nicht die Länge eines Spielstands.' };
      }
    }
    if (found.has('RENNEN.DAT') !== found.has('WETTE.DAT')) return { error: 'RENNEN.DAT und WETTE.DAT gehören zusammen.' };
    const players = Number(String.fromCharCode(found.get('SPIELER.DAT')[4], found.get('SPIELER.DAT')[5]).trim());
    if (!(players >= 1 && players <= 4)) return { error: 'SPIELER.DAT enthält kein Spiel.' };
    return { files: found };
  }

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

  // --- one page of the game at a time: two tabs would save over each other

  function oneTab() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise((resolve) => {
      let told = false;
      const other = setTimeout(() => {
        told = true;
        note('Das Spiel ist schon in einem anderen Fenster geöffnet. Es geht hier weiter, sobald jenes geschlossen ist.', 'error');
      }, 1500);
      navigator.locks.request('korven-spiel', () => {
        clearTimeout(other);
        if (told) note('');
        resolve();
        return new Promise(() => {});  // held as long as the page lives
      });
    });
  }

  // --- start: the font, the stored save into the game's folder, then the game

  Module.korvenHost = {
    takeKey: () => (queue.length ? queue.shift() : NO_KEY),
    dropKeys: () => {
      queue.length = 0;
    },
    waitKey: () =>
      new Promise((resolve) => {
        wake = resolve;
        waiting = true;
        const started = waitStarted;
        waitStarted = [];
        started.forEach((r) => r());
      }),
    present,
    storeFolder,
    fail,
  };

  Module.preRun = [
    () => {
      Module.addRunDependency('korven-start');
      Module.FS.mkdir(SAVE_FOLDER);
      const font = fetch('font.psf').then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.statusText))));
      const stored = oneTab()
        .then(openDatabase)
        .then((db) => {
          database = db;
          return readStored();
        });
      Promise.all([font, stored])
        .then(([fontBytes, files]) => {
          Module.FS.writeFile('/font.psf', new Uint8Array(fontBytes));
          if (files) {
            for (const [name, bytes] of files) Module.FS.writeFile(SAVE_FOLDER + '/' + name, bytes);
          } else {
            storageRefused = true;
            note('Dieser Browser lässt die Seite nichts speichern (privates Fenster?): das Spiel kann nicht gespeichert werden.', 'error');
          }
          Module.removeRunDependency('korven-start');
        })
        .catch(() => fail('Die Seite konnte nicht vollständig geladen werden. Bitte neu laden.'));
    },
  ];
  Module.onAbort = () => fail('Das Spiel wurde wegen eines Fehlers beendet. Der zuletzt gespeicherte Spielstand bleibt erhalten.');
  Module.print = () => {};

  try {
    const text = sessionStorage.getItem('korven-note');
    if (text) {
      sessionStorage.removeItem('korven-note');
      note(text);
    }
  } catch (e) {}
  layout();
  canvas.focus();
  return Module;
})();
