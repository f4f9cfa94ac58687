// What a screen reader gets of the game's screen. The picture stays on the
// canvas; beside it the page keeps the screen as text: each framed panel a
// region of its own, in the order the eye reads them, titles spaced out
// letter by letter read as words, and the race track as each starter's
// lane and steps to the finish. Two live regions speak: one what a key
// changed, with the question's keys said once; the other the highlighted
// item of a menu as it moves.
import { say } from './words.js';

const ROWS = 25;
const COLUMNS = 80;

// Frames and shades are drawing, not text.
const drawing = /[\u2500-\u259f]/;
const plain = (line) => line.replace(/[\u2500-\u259f]/g, ' ').replace(/\s+/g, ' ').trim();

// "F U T T E R K O S T E N" is read as FUTTERKOSTEN, "H O R S E   A U C T I O N"
// as HORSE AUCTION: three or more single letters with single blanks between.
const asWords = (line) =>
  line.replace(/(?<![\p{L}\p{N}])\p{L}(?: \p{L}){2,}(?![\p{L}\p{N}])/gu, (spaced) => spaced.replace(/ /g, ''));

const readable = (line) => plain(asWords(line));

// --- the panels: boxes framed ┌─┐ │ │ └─┘, found again on every screen.
// A box partly drawn over by another is still one while its top stands and
// one of its sides reaches its bottom.

function framedBoxes(grid) {
  const boxes = [];
  for (let r = 0; r < ROWS - 1; ++r) {
    for (let c = 0; c < COLUMNS - 1; ++c) {
      if (grid[r][c] !== '┌') continue;
      let right = c + 1;
      while (right < COLUMNS && (grid[r][right] === '─' || grid[r][right] === '┬')) ++right;
      if (right >= COLUMNS || right === c + 1 || grid[r][right] !== '┐') continue;
      let bottom = r + 1;
      const side = (row) => '│├┤┼'.includes(grid[row][c]) || '│├┤┼'.includes(grid[row][right]);
      while (bottom < ROWS && grid[bottom][c] !== '└' && grid[bottom][right] !== '┘' && side(bottom)) ++bottom;
      if (bottom >= ROWS || (grid[bottom][c] !== '└' && grid[bottom][right] !== '┘') || bottom === r + 1) continue;
      boxes.push({ top: r, left: c, bottom, right, track: grid[r].slice(c, right).includes('┬') });
    }
  }
  return boxes;
}

// Each cell belongs to the smallest box around it, or to none.
function owners(boxes) {
  const owner = Array.from({ length: ROWS }, () => new Array(COLUMNS).fill(null));
  const bySize = [...boxes].sort((a, b) => (b.bottom - b.top) * (b.right - b.left) - (a.bottom - a.top) * (a.right - a.left));
  for (const box of bySize) {
    for (let r = box.top + 1; r < box.bottom; ++r) for (let c = box.left + 1; c < box.right; ++c) owner[r][c] = box;
  }
  return owner;
}

// --- the race track (drawn from column 31 to 79, rows 1 to 23): the
// squares a starter passes in each lane from the start to the finish, lane
// 1 next to the infield. A starter's letter stands on one of them; its
// distance is the steps left if it keeps its lane.

const square = (row, column) => row * 100 + column;
// The squares a lane passes inside each corner (bottom right, top right,
// top left, bottom left) between its entry and the next straight.
const CORNERS = [
  { 1: [], 2: [[20, 76], [18, 76]], 3: [[22, 76], [22, 78], [20, 78], [18, 78]] },
  { 1: [], 2: [[4, 76], [4, 74]], 3: [[4, 78], [2, 78], [2, 76], [2, 74]] },
  { 1: [], 2: [[4, 34], [6, 34]], 3: [[2, 34], [2, 32], [4, 32], [6, 32]] },
  { 1: [], 2: [[20, 34], [20, 36]], 3: [[20, 32], [22, 32], [22, 34], [22, 36]] },
];
function lanePath(lane) {
  const path = [];
  const add = (row, column) => path.push(square(row, column));
  const corner = (k, row, column) => {
    add(row, column);
    for (const [r, c] of CORNERS[k][lane]) add(r, c);
  };
  for (let m = 0; m <= 20; ++m) add(16 + 2 * lane, 32 + 2 * m);
  corner(0, 16 + 2 * lane, 74);
  for (let m = 0; m <= 4; ++m) add(16 - 2 * m, 72 + 2 * lane);
  corner(1, 6, 72 + 2 * lane);
  for (let m = 0; m <= 17; ++m) add(8 - 2 * lane, 72 - 2 * m);
  corner(2, 8 - 2 * lane, 36);
  for (let m = 0; m <= 4; ++m) add(8 + 2 * m, 38 - 2 * lane);
  corner(3, 18, 38 - 2 * lane);
  for (let m = 0; m <= 20; ++m) add(16 + 2 * lane, 38 + 2 * m);
  return path;
}
// square -> every (lane, steps left) it can stand for
const places = new Map();
for (const lane of [1, 2, 3]) {
  const path = lanePath(lane);
  path.forEach((s, i) => {
    if (!places.has(s)) places.set(s, []);
    places.get(s).push({ lane, steps: path.length - 1 - i, home: i >= path.length - 21 });
  });
}
const inInfield = (row, column) => row >= 8 && row <= 16 && column >= 38 && column <= 72;

// Where each starter was last told, to tell apart the squares that the
// start and the home straight (or a corner and a straight) share.
let lastPlaces = new Map();

function raceLines(grid) {
  const names = new Map();
  for (const row of grid) {
    const m = /^│(.{10}) ([A-H])[ │]/.exec(row.slice(0, 29).join(''));
    if (m) names.set(m[2], m[1].trim());
  }
  const now = new Map();
  for (let r = 2; r <= 22; r += 2) {
    for (let c = 32; c <= 78; c += 2) {
      const letter = grid[r - 1][c - 1];
      if (!names.has(letter) || inInfield(r, c)) continue;
      const was = lastPlaces.get(letter);
      const candidates = places.get(square(r, c)) || [];
      let best = null;
      for (const p of candidates) {
        const cost = was ? Math.abs(p.steps - was.steps) : -p.steps;
        if (!best || cost < best.cost) best = { ...p, cost };
      }
      if (best) now.set(letter, best);
    }
  }
  const lines = [];
  const told = [...now.entries()].sort((a, b) => a[1].steps - b[1].steps || a[0].localeCompare(b[0]));
  for (const [letter, p] of told) lines.push(say('readerLane', letter, names.get(letter), p.lane, p.steps));
  for (const [letter, p] of lastPlaces) {
    if (now.has(letter) || !names.has(letter)) continue;
    if (p.home || p.arrived) {
      now.set(letter, { ...p, arrived: true });
      lines.push(say('readerArrived', letter, names.get(letter)));
    }
  }
  lastPlaces = now;
  return lines;
}

// --- the screen as regions: { label, lines: [{ text, row }] }.

function regionsOf(rows) {
  const grid = rows.map((r) => Array.from(r.padEnd(COLUMNS)).slice(0, COLUMNS));
  const boxes = framedBoxes(grid);
  const owner = owners(boxes);
  const regions = [];
  let track = false;
  for (const box of boxes) {
    const lines = [];
    if (box.track) {
      track = true;
      for (const text of raceLines(grid)) lines.push({ text, row: 0 });
    }
    // Of the track only the infield is text (the result list); the
    // lattice and the letters on it are told as the starters' places.
    const inside = (r, c) => owner[r][c] === box && (!box.track || inInfield(r + 1, c + 1));
    for (let r = box.top + 1; r < box.bottom; ++r) {
      let line = '';
      for (let c = box.left + 1; c < box.right; ++c) line += inside(r, c) ? grid[r][c] : ' ';
      const text = readable(line);
      if (text) lines.push({ text, row: r + 1 });
    }
    regions.push({ top: box.top, left: box.left, track: box.track, lines });
  }
  if (!track) lastPlaces = new Map();
  // What stands outside the boxes, a region for each run of rows.
  let loose = null;
  for (let r = 0; r < ROWS; ++r) {
    let line = '';
    for (let c = 0; c < COLUMNS; ++c) line += owner[r][c] === null && !drawing.test(grid[r][c]) ? grid[r][c] : ' ';
    const text = readable(line);
    if (!text) {
      loose = null;
      continue;
    }
    if (!loose) {
      loose = { top: r, left: line.search(/\S/), lines: [] };
      regions.push(loose);
    }
    loose.lines.push({ text, row: r + 1 });
  }
  const shown = regions.filter((g) => g.lines.length > 0);
  shown.sort((a, b) => a.top - b.top || a.left - b.left);
  for (const g of shown) g.label = g.track ? say('readerTrack') : g.lines[0].text.slice(0, 60);
  return shown;
}

// --- what is said at a key wait.

function keysSaid(offer) {
  if (offer.kind === 3) return say('readerChoice', Array.from(offer.keys), offer.enterToo);
  return say('readerKeys')[offer.kind] || '';
}

const highlighted = (rows, item) =>
  item && item.width > 0 ? readable(Array.from(rows[item.row - 1] || '').slice(item.column - 1, item.column - 1 + item.width).join('')) : '';

const rowsEl = document.getElementById('rows');
const live = document.getElementById('live');
const choice = document.getElementById('choice');
let saidLines = new Set();
let saidQuestion = '';

// The text layer for a screen the game waits on, with the wait's keys and
// the highlighted item of a menu.
export function readScreen(rows, cursorRow, cursorVisible, offer, item) {
  const regions = regionsOf(rows.slice(0, ROWS));
  const els = regions.map((g) => {
    const el = document.createElement('section');
    el.setAttribute('aria-label', g.label);
    for (const line of g.lines) {
      const p = document.createElement('div');
      p.textContent = line.text;
      if (cursorVisible && line.row === cursorRow) p.setAttribute('aria-current', 'true');
      el.appendChild(p);
    }
    return el;
  });
  rowsEl.replaceChildren(...els);

  // What is new since the last wait; the race's places all together, so
  // that who leads is heard whenever one of them moves.
  const all = regions.flatMap((g) => g.lines.map((l) => l.text));
  const moved = (g) => g.track && g.lines.some((l) => !saidLines.has(l.text));
  const fresh = regions.flatMap((g) => g.lines.filter((l) => moved(g) || !saidLines.has(l.text)).map((l) => l.text));
  saidLines = new Set(all);
  const question = keysSaid(offer);
  const id = offer.kind + ' ' + offer.keys + ' ' + offer.enterToo;
  if (fresh.length || id !== saidQuestion) {
    saidQuestion = id;
    live.textContent = [...fresh, question].filter(Boolean).join('\n');
  }
  const now = highlighted(rows, item);
  if (choice.textContent !== now) choice.textContent = now;
}
