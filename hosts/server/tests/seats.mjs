// What the seats' browser tests share: the game server on a free port of
// 127.0.0.1 with fixed draws, a browser with a profile of its own for each
// player, and the host's new game up to its invitations.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { request } from 'node:http';
import { createInterface } from 'node:readline';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, delimiter, dirname, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { waitFor, press, pressUntil, typeGerman, text, settled } from '../../web/tests/harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// The browser edition's puppeteer-core drives Debian's chromium here too.
const web = resolve(here, '..', '..', 'web');
const { default: puppeteer } = await import(pathToFileURL(createRequire(join(web, 'package.json')).resolve('puppeteer-core')));
export const serverBin = process.env.KORVEN_SERVER || resolve(here, '..', '..', '..', 'build', 'bin', 'korven-server');

function chromium() {
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser']) if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error('chromium is not on the PATH');
}

// The server on a free port of 127.0.0.1, with fixed draws; resolves with
// its address once it has printed its one line.
export function startServer(folder, extra = []) {
  const child = spawn(serverBin, ['--port', '0', '--zufall', '7', ...extra, folder], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    child.on('error', reject);
    createInterface({ input: child.stdout }).once('line', (line) => resolve({ child, url: line.trim() }));
  });
}

// A browser of its own for each player: a fresh profile.
export async function browser(label, extra = []) {
  const profile = mkdtempSync(join(tmpdir(), `korven-seat-${label}-`));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    `--user-data-dir=${profile}`, '--lang=de-DE', '--accept-lang=de-DE,de', ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const b = await puppeteer.launch({ executablePath: chromium(), headless: true, args, userDataDir: profile });
  const page = await b.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  return { page, close: async () => { await b.close().catch(() => {}); rmSync(profile, { recursive: true, force: true }); } };
}

// The answer to a WebSocket upgrade from the given origin.
export function upgradeStatus(url, origin) {
  return new Promise((resolve, reject) => {
    const req = request(url, { headers: { Connection: 'Upgrade', Upgrade: 'websocket', Origin: origin, 'Sec-WebSocket-Version': '13', 'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==' } });
    req.on('response', (res) => {
      res.resume();
      resolve(res.statusCode);
    });
    req.on('upgrade', (res, socket) => {
      socket.destroy();
      resolve(101);
    });
    req.on('error', reject);
    req.end();
  });
}

export const turnText = (page) => page.$eval('#turn', (e) => e.textContent);

// The player at `from` answers the waits of his turn with a key until the
// page `to` says the turn is its own.
export async function untilTurn(from, to, said) {
  for (let i = 0; i < 10; ++i) {
    await settled(from);
    if ((await turnText(to)) === said) return;
    if ((await turnText(from)).endsWith('Sie sind dran')) await press(from, 'Enter');
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.equal(await turnText(to), said);
}


// The host's new game from the lobby with the given players and horses, up
// to the first status screen of the week.
export async function hostNewGame(p, url, names) {
  await p.goto(url, { waitUntil: 'load' });
  await Promise.all([p.waitForNavigation({ waitUntil: 'load' }), p.click('#new')]);
  await waitFor(p, 'M A R V E N T A');
  await pressUntil(p, 'Enter', 'wieder aufnehmen ?');
  await press(p, 'ArrowRight');
  await pressUntil(p, 'Enter', 'Pferderennsport für vier');
  await pressUntil(p, 'Enter', 'Ihnen übernommen werden?');
  for (let i = 1; i < names.length; ++i) await press(p, 'ArrowRight');
  await pressUntil(p, 'Enter', 'Name von Spieler  1');
  const count = (s, t) => text(s).split(t).length - 1;
  for (let i = 0; i < names.length; ++i) {
    await settled(p);
    await typeGerman(p, names[i][0]);
    await pressUntil(p, 'Enter', (s) => count(s, 'Wie soll Ihr Pferd') === i + 1);
    await settled(p);
    await typeGerman(p, names[i][1]);
    await pressUntil(p, 'Enter', (s) => count(s, 'Name von Spieler') === i + 2 || text(s).includes('EINGABEN OKAY?'));
  }
  await pressUntil(p, 'Enter', 'Noch 6 Tag(e) bis zum Rennen.');
  await p.waitForSelector('#links a');
  return p.$$eval('#links li', (lis) => lis.map((li) => ({ name: li.querySelector('a').textContent, href: li.querySelector('a').href, qr: li.querySelector('img').src })));
}

// A saved game of one to four players whose horses can run at once, written the
// way the programs write it, with the week to begin ("N").
export function fitStables(names) {
  const text = (t, w) => t.padEnd(w).slice(0, w);
  const num = (v, w) => text((v < 0 ? '-' : ' ') + Math.abs(v), w);
  let players = text('N', 1) + num(0, 3) + num(names.length, 2) + 'AN' + num(50, 4) + ' '.repeat(35);
  const horse = (n) => text(n, 20) + num(40, 5) + num(8, 3) + num(8, 3) + num(90, 4) + num(80, 4) + num(5, 3) + num(5, 3) + num(5, 3) + num(99, 4) + num(0, 2) + num(0, 3);
  const emptyHorse = text('', 20) + [5, 3, 3, 4, 4, 3, 3, 3, 4, 2, 3].map((w) => text('0', w)).join('');
  const jockey = num(30, 4) + num(8, 3) + num(8, 3) + text('0', 3);
  const emptyJockey = num(0, 4) + num(0, 3) + num(0, 3) + text('0', 3);
  let horses = '';
  let jockeys = '';
  for (let p = 1; p <= 4; ++p) {
    const here = p <= names.length;
    players += here ? num(100000, 10) + num(2, 3) + num(2, 3) + num(10, 4) + text(names[p - 1][0], 20) + num(1, 3) + num(1, 2) + num(0, 2)
      : num(0, 10) + num(0, 3) + num(0, 3) + num(0, 4) + text('', 20) + num(0, 3) + num(0, 2) + num(0, 2);
    for (let slot = 1; slot <= 10; ++slot) horses += here && slot === 1 ? horse(names[p - 1][1]) : emptyHorse;
    for (let slot = 1; slot <= 3; ++slot) jockeys += here && slot === 1 ? jockey : emptyJockey;
  }
  return { 'SPIELER.DAT': players, 'PFERDE.DAT': horses, 'JOCKEY.DAT': jockeys };
}

// A new game from the lobby's address, without a page: its host's link.
export function newGameLink(url) {
  return new Promise((resolve, reject) => {
    const req = request(url + 'neu', { method: 'POST', headers: { Origin: url.replace(/\/$/, '') } }, (res) => {
      res.resume();
      resolve(new URL(res.headers.location, url).href);
    });
    req.on('error', reject);
    req.end();
  });
}

