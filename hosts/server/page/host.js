// The seat's side of the game's console, in place of the browser edition's
// module: the screen the server sends, drawn with the VGA font in the
// game's 16 colours; the keys, which go to the server; the screen's text
// for screen readers; and window.korven.screen() as on the local page.
// keys.js of the browser edition takes its keys from here unchanged.

const ROWS = 25;
const COLUMNS = 80;
const WIDTH = 640;
const HEIGHT = 400;
const BROWSERS = -1;
const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const picture = canvas.getContext('2d', { alpha: false });
const image = picture.createImageData(WIDTH, HEIGHT);

let font = null;  // 256 glyphs of 16 rows
const cells = Array.from({ length: ROWS * COLUMNS }, () => ({ ch: ' ', fg: 7, bg: 0 }));
// The glyph of each character, by the font's own table of Unicode values.
const glyphOf = new Map();
let cursor = { row: 1, col: 1, visible: false };
let shown = false;
let version = -1;
let offer = { kind: 0, keys: '', enterToo: false };
let waiting = false;
let mine = false;
let whose = 0;
let send = () => false;
const listeners = { wait: [] };

export const on = (what, f) => listeners[what].push(f);
export const currentOffer = () => offer;
export const isMine = () => mine;
export const setSender = (f) => {
  send = f;
};

// PSF1: a header of four bytes, 256 glyphs, then the Unicode table (each
// glyph's values, ending in 0xFFFF).
export function useFont(bytes) {
  const b = new Uint8Array(bytes);
  const height = b[3];
  font = { height, rows: b.slice(4, 4 + 256 * height) };
  if (b[2] & 2) {
    let at = 4 + 256 * height;
    for (let g = 0; g < 256 && at + 1 < b.length; ++g) {
      for (;;) {
        const u = b[at] | (b[at + 1] << 8);
        at += 2;
        if (u === 0xffff || at > b.length) break;
        if (u !== 0xfffe && !glyphOf.has(u)) glyphOf.set(u, g);
      }
    }
  }
  draw();
}

function draw() {
  if (!font || !shown) return;
  const px = image.data;
  for (let r = 0; r < ROWS; ++r) {
    for (let c = 0; c < COLUMNS; ++c) {
      const cell = cells[r * COLUMNS + c];
      const g = glyphOf.get(cell.ch.codePointAt(0)) ?? 0x3f;
      const fg = PALETTE[cell.fg & 15];
      const bg = PALETTE[cell.bg & 15];
      const cursorHere = cursor.visible && cursor.row === r + 1 && cursor.col === c + 1;
      for (let y = 0; y < 16; ++y) {
        const bits = cursorHere && y >= 14 ? 0xff : font.rows[g * font.height + y];
        let at = ((r * 16 + y) * WIDTH + c * 8) * 4;
        for (let x = 0; x < 8; ++x) {
          const colour = bits & (0x80 >> x) ? fg : bg;
          px[at] = colour >> 16;
          px[at + 1] = (colour >> 8) & 255;
          px[at + 2] = colour & 255;
          px[at + 3] = 255;
          at += 4;
        }
      }
    }
  }
  picture.putImageData(image, 0, 0);
  canvas.classList.remove('waiting');
}

// --- the screen's text for screen readers, as on the local page

const rowsEl = $('rows');
const live = $('live');
const rowEls = [];
for (let r = 0; r < ROWS; ++r) {
  const p = document.createElement('div');
  rowsEl.appendChild(p);
  rowEls.push(p);
}
let spoken = new Array(ROWS).fill('');
const readable = (row) => row.replace(/[\u2500-\u259f]/g, ' ').replace(/\s+/g, ' ').trim();
const textRows = () => {
  const rows = [];
  for (let r = 0; r < ROWS; ++r) rows.push(cells.slice(r * COLUMNS, (r + 1) * COLUMNS).map((c) => c.ch).join(''));
  return rows;
};
function updateReader() {
  const rows = textRows();
  const changed = [];
  for (let r = 0; r < ROWS; ++r) {
    const line = readable(rows[r]);
    if (rowEls[r].textContent !== line) rowEls[r].textContent = line;
    if (cursor.visible && r === cursor.row - 1) rowEls[r].setAttribute('aria-current', 'true');
    else rowEls[r].removeAttribute('aria-current');
    if (line !== spoken[r] && line !== '') changed.push(line);
  }
  spoken = rows.map(readable);
  if (changed.length) live.textContent = changed.join('\n');
}

// A screen message of the server: the whole screen, or its changed cells.
export function takeScreen(m) {
  if (!m.whole && m.v <= version) return;
  const c = m.cells;
  if (m.whole) {
    for (let i = 0; i < ROWS * COLUMNS; ++i) cells[i] = { ch: c[3 * i], fg: c[3 * i + 1], bg: c[3 * i + 2] };
  } else {
    for (let i = 0; i + 3 < c.length; i += 4) cells[c[i]] = { ch: c[i + 1], fg: c[i + 2], bg: c[i + 3] };
  }
  version = m.v;
  cursor = { row: m.cursor[0], col: m.cursor[1], visible: m.cursor[2] === 1 };
  shown = true;
  draw();
  updateReader();
}

// A new connection starts from its whole screen.
export function forgetScreen() {
  version = -1;
}

export function takeWait(m) {
  offer = { kind: m.kind, keys: m.keys, enterToo: m.enterToo };
  waiting = m.waiting;
  mine = m.mine;
  whose = m.whose;
  if (waiting) listeners.wait.forEach((f) => f(offer));
}

// --- the picture's size: whole multiples where they fill the room well

export function layout() {
  const stage = $('stage');
  const room = Math.min(stage.clientWidth / WIDTH, stage.clientHeight / HEIGHT);
  const scale = !(room > 0) ? 1 : room >= 1 && Math.floor(room) / room >= 0.85 ? Math.floor(room) : room;
  canvas.style.width = WIDTH * scale + 'px';
  canvas.style.height = HEIGHT * scale + 'px';
}

// --- what keys.js calls

// keys.js asks the browser edition's module what a key means; here the
// server decides, and the page keeps only the browser's own keys for the
// browser.
export function callGame(name, args) {
  if (name !== 'korven_page_key') return BROWSERS;
  const [key, modifiers, repeat] = args;
  const fKey = /^F([2-9]|1[0-2])$/.test(key);
  const single = [...key].length === 1;
  if (fKey || modifiers & 8 || (single && modifiers & 6)) return BROWSERS;
  // Not this seat's question: the key is nobody's.
  if (!mine) return -2;
  send(`k ${modifiers} ${repeat} ${key}`);
  return 0;
}
export function deliver() {}

window.korven = Object.freeze({
  screen() {
    if (!shown) return null;
    const rows = textRows();
    const fg = [];
    const bg = [];
    for (let r = 0; r < ROWS; ++r) {
      fg.push(cells.slice(r * COLUMNS, (r + 1) * COLUMNS).map((c) => c.fg));
      bg.push(cells.slice(r * COLUMNS, (r + 1) * COLUMNS).map((c) => c.bg));
    }
    // And for the seats: whether this seat may answer, and whose question
    // it is (a player 1..4, -1 the host, 0 anyone).
    return { rows, fg, bg, cursor: { ...cursor }, waiting, mine, whose };
  },
  offer() {
    return { ...offer };
  },
});
