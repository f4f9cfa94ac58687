// What the server does against a seat that misbehaves, and what it keeps
// through a kill and a parking: a flood of keys, a malformed and an
// oversized message close that connection alone; the server killed and
// started again on the same folder, and a game that nobody watched, come
// back to the screen of their stop on the page, which reconnects by itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitFor, press, screen, settled } from '../../web/tests/harness.mjs';
import { browser, hostNewGame, startServer } from './seats.mjs';

// The server's threads: its network thread and one for each game in play.
const threads = (child) => readdirSync(`/proc/${child.pid}/task`).length;

// ANNA's turn of day 1 with KEINE AKTION, and a key for each message her
// day brings (the draws are fixed), up to day 2.
async function endTurn(p) {
  const day2 = (s) => s.rows.join('\n').includes('Noch 5 Tag(e)');
  let key = '0';
  for (let i = 0; i < 6; ++i) {
    const before = (await settled(p)).rows.join('\n');
    await press(p, key);
    // The next screen of the game, not the one still shown.
    const next = await waitFor(p, (s) => s.rows.join('\n') !== before);
    if (day2(next)) return;
    key = 'Enter';
  }
  assert.fail('day 2 not reached');
}

async function until(check, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail('not reached: ' + check);
}

test('a flood, a malformed and an oversized message close their own connection and nothing else', { timeout: 60000 }, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'korven-server-'));
  const { child, url } = await startServer(folder);
  const host = await browser('limits');
  try {
    const p = host.page;
    await hostNewGame(p, url, [['ANNA', 'BLITZ']]);
    const before = (await screen(p)).rows;
    // Three more connections of the same seat, each misbehaving its own way.
    const closed = await p.evaluate(async () => {
      const open = () =>
        new Promise((resolve) => {
          const ws = new WebSocket(location.href + '/ws');
          ws.onopen = () => resolve(ws);
        });
      const closes = (ws) => new Promise((resolve) => (ws.onclose = () => resolve(true)));
      const malformed = await open();
      const oversized = await open();
      const flood = await open();
      const all = [closes(malformed), closes(oversized), closes(flood)];
      malformed.send('k x y Enter');
      oversized.send('l ' + 'x'.repeat(1000));
      // Keys the main menu ignores, far faster than any player types.
      for (let i = 0; i < 500; ++i) flood.send('k 0 0 9');
      return Promise.race([Promise.all(all), new Promise((r) => setTimeout(() => r(false), 5000))]);
    });
    assert.deepEqual(closed, [true, true, true]);
    // The page's own connection and the game are as they were.
    assert.equal(await p.$eval('#link', (e) => e.textContent), 'verbunden');
    assert.deepEqual((await screen(p)).rows, before);
    await endTurn(p);
  } finally {
    await host.close();
    child.kill('SIGTERM');
    rmSync(folder, { recursive: true, force: true });
  }
});

test('killed and started again, or parked while nobody watched, the game comes back on the page by itself', { timeout: 90000 }, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'korven-server-'));
  let server = await startServer(folder, ['--parken', '500']);
  const port = new URL(server.url).port;
  const host = await browser('restart');
  try {
    const p = host.page;
    await hostNewGame(p, server.url, [['ANNA', 'BLITZ']]);
    await endTurn(p);
    const stop = await waitFor(p, 'Noch 5 Tag(e) bis zum Rennen.');
    assert.equal(threads(server.child), 2);

    // SIGKILL during the week: the page says it has lost the server, and
    // once it is started again on the same folder, comes back to the turn.
    server.child.kill('SIGKILL');
    await p.waitForFunction(() => document.getElementById('link').classList.contains('off'));
    server = await startServer(folder, ['--parken', '500', '--port', port]);
    await p.waitForFunction(() => !document.getElementById('link').classList.contains('off'), { timeout: 15000 });
    const back = await waitFor(p, 'Noch 5 Tag(e) bis zum Rennen.');
    // The name bar of a week taken up from its save centres the name as
    // stored, with its blanks; the rest is the screen of the stop.
    const unlessName = (rows) => rows.filter((_, i) => i !== 1);
    assert.deepEqual(unlessName(back.rows), unlessName(stop.rows));
    assert.match(back.rows[1], /ANNA/);

    // Nobody watches: the game gives its thread up, and wakes at its turn
    // when the seat connects again.
    const link = p.url();
    await p.goto('about:blank');
    await until(() => threads(server.child) === 1);
    await p.goto(link, { waitUntil: 'load' });
    const woken = await waitFor(p, 'Noch 5 Tag(e) bis zum Rennen.');
    assert.deepEqual(unlessName(woken.rows), unlessName(back.rows));
    assert.equal(threads(server.child), 2);
  } finally {
    await host.close();
    server.child.kill('SIGTERM');
    rmSync(folder, { recursive: true, force: true });
  }
});
