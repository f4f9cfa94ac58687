// Two players on their own pages against the game server on 127.0.0.1:
// the host makes the game in the lobby and plays the new game's screens,
// his page shows the invitation, the second player opens it in a browser
// of his own, and each seat answers only its own questions.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitFor, press, typeGerman, screen, settled } from '../../web/tests/harness.mjs';
import { browser, hostNewGame, startServer, turnText, untilTurn, upgradeStatus } from './seats.mjs';

test('two players on their own pages: invitation, turns, keys out of turn', { timeout: 120000 }, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'korven-server-'));
  const { child, url } = await startServer(folder);
  const host = await browser('host');
  const guest = await browser('guest');
  try {
    assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
    await host.page.goto(url, { waitUntil: 'load' });
    assert.equal(await host.page.$eval('#new', (e) => e.textContent), 'Neues Spiel');
    const p = host.page;
    const links = await hostNewGame(p, url, [['ANNA', 'BLITZ'], ['BERND', 'DONNER']]);
    // The host's page shows one link per player, by name, with a QR code.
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
