// The page's side of the game's console: the keys waiting for the game, the
// picture on the canvas at the scale the room allows, the screen's text for
// screen readers (reader.js), and the small read-only hook
// window.korven.screen() that the browser tests read the screen through.
import { readScreen } from './reader.js';

const ROWS = 25;
const COLUMNS = 80;
const WIDTH = 640;
const HEIGHT = 400;
const NO_KEY = 0x7fffffff;
const MAX_SCALE = 4;

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const picture = canvas.getContext('2d', { alpha: false });

let module = null;
const queue = [];
let wake = null;
let waiting = false;
let waitStarted = [];
let keyAt = null;
let halted = false;
let shown = null;
let offer = { kind: 0, keys: '', enterToo: false };
let item = null;  // a menu's highlighted item: row, column, width
const listeners = { wait: [] };
const stats = { titleAt: null, keyToPicture: [] };

export const on = (what, f) => listeners[what].push(f);
export const currentOffer = () => offer;
export const halt = () => {
  halted = true;
};

// A key for the game (packed as the module's pageKey gives it).
let delivered = 0;
export const keysDelivered = () => delivered;
export function deliver(code) {
  ++delivered;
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
export function whenWaiting() {
  return waiting || halted ? Promise.resolve() : new Promise((resolve) => waitStarted.push(resolve));
}

// --- the picture: the largest whole multiple that fills at least 85 % of
// the room, else the next whole multiple drawn by the game and shrunk
// smoothly, so that every stroke stays as thick as its neighbours.

let scale = { drawn: 1, shown: 1 };

function chooseScale() {
  const stage = $('stage');
  const ratio = window.devicePixelRatio || 1;
  const room = Math.min((stage.clientWidth * ratio) / WIDTH, (stage.clientHeight * ratio) / HEIGHT);
  if (!(room > 0)) return { drawn: 1, shown: 1 };
  const whole = Math.floor(room);
  if (whole >= 1 && whole / room >= 0.85) return { drawn: Math.min(whole, MAX_SCALE), shown: whole };
  return { drawn: Math.max(1, Math.min(Math.ceil(room), MAX_SCALE)), shown: room };
}

export function layout() {
  const ratio = window.devicePixelRatio || 1;
  const next = chooseScale();
  canvas.style.width = (WIDTH * next.shown) / ratio + 'px';
  canvas.style.height = (HEIGHT * next.shown) / ratio + 'px';
  canvas.classList.toggle('crisp', next.drawn === next.shown);
  const redraw = next.drawn !== scale.drawn;
  scale = next;
  // The game draws again at the new scale when it waits; else its next
  // picture comes at that scale anyway.
  if (redraw && waiting && module) module._korven_redraw();
}

function present(rgba, drawn, text, colours, row, column, visible) {
  const width = WIDTH * drawn;
  const height = HEIGHT * drawn;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  canvas.classList.remove('waiting');
  picture.putImageData(new ImageData(new Uint8ClampedArray(module.HEAPU8.buffer, rgba, width * height * 4), width, height), 0, 0);
  shown = { text: module.UTF8ToString(text), colours: module.HEAPU8.slice(colours, colours + ROWS * COLUMNS * 2), row, column, visible: visible !== 0 };
  if (stats.titleAt === null) stats.titleAt = performance.now();
  if (keyAt !== null) {
    stats.keyToPicture.push(performance.now() - keyAt);
    if (stats.keyToPicture.length > 5000) stats.keyToPicture.shift();
    keyAt = null;
  }
  readScreen(shown.text.split('\n'), row, shown.visible, offer, item);
}

// What the game's console calls (hosts/web/web_console.cpp).
export function consoleSide(storeFolder, storeFile, fail) {
  return {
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
        listeners.wait.forEach((f) => f(offer));
      }),
    offerKeys: (kind, keys, enterToo, highlighted) => {
      offer = { kind, keys, enterToo };
      item = highlighted;
    },
    pictureScale: () => scale.drawn,
    present,
    storeFolder,
    storeFile,
    fail,
  };
}

export function attach(m) {
  module = m;
}

// Calls one of the module's korven_* functions with text arguments (the
// others as they are); a text it answers comes back as text. Straight to
// the function: the module's ccall would wait for the sleeping game.
export function callGame(name, args, answersText = false) {
  const held = [];
  try {
    const values = args.map((a) => {
      if (typeof a !== 'string') return a;
      const n = module.lengthBytesUTF8(a) + 1;
      const at = module._malloc(n);
      module.stringToUTF8(a, at, n);
      held.push(at);
      return at;
    });
    const answer = module['_' + name](...values);
    return answersText ? module.UTF8ToString(answer) : answer;
  } finally {
    held.forEach((at) => module._free(at));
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
  // The keys the wait under way offers: its kind (0 any key, 1 menu
  // across, 2 menu down, 3 one of `keys`, 4 a name, 5 an amount).
  offer() {
    return { ...offer };
  },
  // Load and draw times for the benchmark, in milliseconds; the scale the
  // game draws at and the one shown.
  stats() {
    return { titleAt: stats.titleAt, keyToPicture: stats.keyToPicture.slice(), scale: { ...scale } };
  },
});
