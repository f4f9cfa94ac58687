// The server killed with SIGKILL and started again on the same folder: the
// page comes back by itself to the very screen of the stop, in the middle
// of a turn of the week and in the middle of a race, and the race ends as
// it ends without the kill.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pageDriver, press, settled, waitFor } from '../../web/tests/harness.mjs';
import { announce, playWeek, pressUntil, race } from '../../web/tests/play.mjs';
import { browser, fitStables, newGameLink, startServer } from './seats.mjs';

// A game of one fit stable on its own server, its host's page at the week.
async function fitGame(folder, label) {
  let server = await startServer(folder);
  const hostLink = await newGameLink(server.url);
  const game = new URL(hostLink).pathname.split('/')[2];
  for (const [name, bytes] of Object.entries(fitStables([['ANNA', 'BLITZ']])))
    writeFileSync(join(folder, game, name), Buffer.from(bytes, 'latin1'));
  const b = await browser(label);
  await b.page.goto(hostLink, { waitUntil: 'load' });
  await waitFor(b.page, 'Noch 6 Tag(e) bis zum Rennen.');
  return { b, server };
}

// The server killed and started again on its port and folder; resolves
// once the page is connected again.
async function killAndStart(server, folder, page) {
  const port = new URL(server.url).port;
  server.child.kill('SIGKILL');
  await page.waitForFunction(() => document.getElementById('link').classList.contains('off'));
  const again = await startServer(folder, ['--port', port]);
  await page.waitForFunction(() => !document.getElementById('link').classList.contains('off'), { timeout: 15000 });
  return again;
}

// Up to the race, with the horse entered and no bet; then the race to
// its end, stopped after `killAfter` questions for the kill; returns the
// result table.
async function raceDay(page, kill) {
  const d = pageDriver(page);
  await playWeek(d);
  await announce(d);
  await pressUntil(d, 'Enter', 'Bitte wählen Sie den Jockey');
  await pressUntil(d, 'Enter', 'Welche Wettform möchten Sie');
  await d.press('ArrowUp');
  await pressUntil(d, 'Enter', (s) => !s.includes('Welche Wettform möchten Sie'));
  await race(d, 3);
  if (kill) await kill();
  await race(d);
  await pressUntil(d, 'Space', 'Alle Pferde haben das Rennen beendet.');
  return pressUntil(d, 'Space', 'Platz                      Gewinn    Quote');
}

test('killed in the middle of a turn, the page comes back to the very screen of the stop', { timeout: 60000 }, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'korven-server-'));
  let { b, server } = await fitGame(folder, 'turn');
  try {
    // ANNA's first turn ends with its save; in the middle of her second,
    // at TRAINING, nothing is saved since.
    const d = pageDriver(b.page);
    await playWeek(d, (s) => s.includes('Noch 5 Tag(e) bis zum Rennen.') && s.includes('BITTE WÄHLEN'));
    await press(b.page, '1');
    const stop = await waitFor(b.page, (s) => !s.rows.join('\n').includes('BITTE WÄHLEN'));
    server = await killAndStart(server, folder, b.page);
    const back = await settled(b.page);
    await waitFor(b.page, (s) => s.rows.join('\n') === stop.rows.join('\n'));
    assert.deepEqual(back.rows.length, stop.rows.length);
  } finally {
    await b.close();
    server.child.kill('SIGTERM');
    rmSync(folder, { recursive: true, force: true });
  }
});

test('killed in the middle of a race, the race goes on from its very key to the result of a race without the kill', { timeout: 180000 }, async () => {
  const plain = mkdtempSync(join(tmpdir(), 'korven-server-'));
  const killed = mkdtempSync(join(tmpdir(), 'korven-server-'));
  const one = await fitGame(plain, 'plain');
  let two = await fitGame(killed, 'killed');
  try {
    const expected = await raceDay(one.b.page, null);
    const result = await raceDay(two.b.page, async () => {
      const stop = await settled(two.b.page);
      two.server = await killAndStart(two.server, killed, two.b.page);
      await waitFor(two.b.page, (s) => s.rows.join('\n') === stop.rows.join('\n'));
    });
    assert.equal(result, expected);
  } finally {
    await one.b.close();
    await two.b.close();
    one.server.child.kill('SIGTERM');
    two.server.child.kill('SIGTERM');
    rmSync(plain, { recursive: true, force: true });
    rmSync(killed, { recursive: true, force: true });
  }
});
