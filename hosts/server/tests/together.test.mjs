// Two players on their own pages against the game server on 127.0.0.1:
// the host makes the game in the lobby and plays the new game's screens,
// his page shows the invitation, the second player opens it in a browser
// of his own, and each seat answers only its own questions.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { request } from 'node:http';
import { createInterface } from 'node:readline';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, delimiter, dirname, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { waitFor, press, pressUntil, typeGerman, text, screen, settled } from '../../web/tests/harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// The browser edition's puppeteer-core drives Debian's chromium here too.
const web = resolve(here, '..', '..', 'web');
const { default: puppeteer } = await import(pathToFileURL(createRequire(join(web, 'package.json')).resolve('puppeteer-core')));
const serverBin = process.env.KORVEN_SERVER || resolve(here, '..', '..', '..', 'build', 'bin', 'korven-server');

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
async function browser(label) {
  const profile = mkdtempSync(join(tmpdir(), `korven-seat-${label}-`));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    `--user-data-dir=${profile}`, '--lang=de-DE', '--accept-lang=de-DE,de'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const b = await puppeteer.launch({ executablePath: chromium(), headless: true, args, userDataDir: profile });
  const page = await b.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  return { page, close: async () => { await b.close().catch(() => {}); rmSync(profile, { recursive: true, force: true }); } };
}

// The answer to a WebSocket upgrade from the given origin.
function upgradeStatus(url, origin) {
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

const turnText = (page) => page.$eval('#turn', (e) => e.textContent);

// The player at `from` answers the waits of his turn with a key until the
// page `to` says the turn is its own.
async function untilTurn(from, to, said) {
  for (let i = 0; i < 10; ++i) {
    await settled(from);
    if ((await turnText(to)) === said) return;
    if ((await turnText(from)).endsWith('Sie sind dran')) await press(from, 'Enter');
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.equal(await turnText(to), said);
}

test('two players on their own pages: invitation, turns, keys out of turn', { timeout: 120000 }, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'korven-server-'));
  const { child, url } = await startServer(folder);
  const host = await browser('host');
  const guest = await browser('guest');
  try {
    assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
    await host.page.goto(url, { waitUntil: 'load' });
    assert.equal(await host.page.$eval('#new', (e) => e.textContent), 'Neues Spiel');
    await Promise.all([host.page.waitForNavigation({ waitUntil: 'load' }), host.page.click('#new')]);
    const p = host.page;
    await waitFor(p, 'M A R V E N T A');
    await pressUntil(p, 'Enter', 'wieder aufnehmen ?');
    await press(p, 'ArrowRight');
    await pressUntil(p, 'Enter', 'Pferderennsport für vier');
    await pressUntil(p, 'Enter', 'Ihnen übernommen werden?');
    await press(p, 'ArrowRight');
    await pressUntil(p, 'Enter', 'Name von Spieler  1');
    const count = (s, t) => text(s).split(t).length - 1;
    const names = [['ANNA', 'BLITZ'], ['BERND', 'DONNER']];
    for (let i = 0; i < names.length; ++i) {
      await settled(p);
      await typeGerman(p, names[i][0]);
      await pressUntil(p, 'Enter', (s) => count(s, 'Wie soll Ihr Pferd') === i + 1);
      await settled(p);
      await typeGerman(p, names[i][1]);
      await pressUntil(p, 'Enter', (s) => count(s, 'Name von Spieler') === i + 2 || text(s).includes('EINGABEN OKAY?'));
    }
    await pressUntil(p, 'Enter', 'Noch 6 Tag(e) bis zum Rennen.');

    // The host's page shows one link per player, by name, with a QR code.
    await p.waitForSelector('#invite:not([hidden]) #links a');
    const links = await p.$$eval('#links li', (lis) => lis.map((li) => ({ name: li.querySelector('a').textContent, href: li.querySelector('a').href, qr: li.querySelector('img').src })));
    assert.deepEqual(links.map((l) => l.name), ['ANNA', 'BERND']);
    assert.equal(await turnText(p), 'ANNA ist am Zug – Sie sind dran');
    const qr = await fetch(links[1].qr);
    assert.equal(qr.status, 200);
    assert.match(await qr.text(), /^<svg/);

    // BERND's seat on his own browser shows the same screen, and it is not his turn.
    const g = guest.page;
    await g.goto(links[1].href, { waitUntil: 'load' });
    await waitFor(g, 'Noch 6 Tag(e) bis zum Rennen.');
    await g.waitForFunction(() => document.getElementById('turn').textContent === 'ANNA ist am Zug');
    assert.deepEqual((await screen(g)).rows, (await screen(p)).rows);
    assert.ok(await g.$$eval('#touchkeys button', (b) => b.every((x) => x.disabled)));

    // His keys at ANNA's question do nothing: sent past the page, they are dropped.
    const before = (await screen(p)).rows;
    await g.evaluate(() => {
      const ws = new WebSocket(location.href.replace(/^http/, 'ws') + '/ws');
      ws.onopen = () => ws.send('k 0 0 0');
    });
    await typeGerman(g, '1');
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual((await screen(p)).rows, before);

    // ANNA ends her turn with KEINE AKTION: now it is BERND's, on both pages.
    // ANNA ends her turn with KEINE AKTION and answers what her day brings
    // (the draws are fixed): then it is BERND's, on both pages.
    await press(p, '0');
    await untilTurn(p, g, 'BERND ist am Zug – Sie sind dran');
    await p.waitForFunction(() => document.getElementById('turn').textContent === 'BERND ist am Zug');
    await settled(g);
    assert.deepEqual((await screen(g)).rows, (await screen(p)).rows);
    // Now ANNA's keys are the ones that do nothing.
    const bernd = (await screen(g)).rows;
    await typeGerman(p, '1');
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual((await screen(g)).rows, bernd);
    await press(g, '0');
    await untilTurn(g, p, 'ANNA ist am Zug – Sie sind dran');
    await waitFor(p, 'Noch 5 Tag(e) bis zum Rennen.');
    await settled(g);
    assert.deepEqual((await screen(g)).rows, (await screen(p)).rows);

    // A made-up code and a code of no seat get 404 and no page.
    const gameName = new URL(links[0].href).pathname.split('/')[2];
    assert.equal((await fetch(`${url}spiel/${gameName}/${'0'.repeat(32)}`)).status, 404);
    assert.equal((await fetch(`${url}spiel/${'f'.repeat(16)}/${'0'.repeat(32)}`)).status, 404);
    // A WebSocket from another origin is refused.
    assert.equal(await upgradeStatus(links[0].href + '/ws', 'http://evil.example'), 403);
    // Only GET and HEAD reach files; the files carry a content security policy.
    assert.equal((await fetch(`${url}s/seat.js`, { method: 'DELETE' })).status, 405);
    assert.match((await fetch(`${url}s/seat.js`)).headers.get('content-security-policy'), /default-src 'self'/);
  } finally {
    await host.close();
    await guest.close();
    child.kill('SIGTERM');
    rmSync(folder, { recursive: true, force: true });
  }
});
