// A seat in the terminal: korven-mitspielen (korven --mitspielen URL) in
// tmux on a socket of its own plays BERND's seat of a game whose host plays
// in the browser; its keys count at BERND's questions only.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { press, screen, settled } from '../../web/tests/harness.mjs';
import { browser, hostNewGame, serverBin, startServer, turnText } from './seats.mjs';

const seatBin = join(dirname(serverBin), 'korven-mitspielen');

async function until(check, what, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 30));
  }
  assert.fail('not reached: ' + what);
}

test('a seat in the terminal shows the game and plays its own turn', { timeout: 60000 }, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'korven-server-'));
  const { child, url } = await startServer(folder);
  const host = await browser('terminal');
  const socket = `korven-seat-test-${process.pid}`;
  const tmux = (...args) => execFileSync('tmux', ['-L', socket, ...args], { encoding: 'utf8' });
  try {
    const p = host.page;
    const links = await hostNewGame(p, url, [['ANNA', 'BLITZ'], ['BERND', 'DONNER']]);
    tmux('-f', '/dev/null', 'new-session', '-d', '-s', 'seat', '-x', '80', '-y', '25',
      `env LANG=C.UTF-8 TERM=xterm-256color ${seatBin} ${links[1].href}`);
    const capture = () => tmux('capture-pane', '-p', '-t', 'seat');
    await until(() => capture().includes('Noch 6 Tag(e) bis zum Rennen.'), 'the screen in the terminal');
    assert.ok(capture().includes('ANNA'));

    // At ANNA's question BERND's key does nothing.
    const before = (await settled(p)).rows;
    tmux('send-keys', '-t', 'seat', '-l', '1');
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual((await screen(p)).rows, before);

    // ANNA ends her turn; at BERND's, his key from the terminal ends his.
    await press(p, '0');
    for (let i = 0; i < 6 && (await turnText(p)) !== 'BERND ist am Zug'; ++i) {
      const s = await settled(p);
      if ((await turnText(p)) === 'BERND ist am Zug') break;
      await press(p, 'Enter');
      await until(async () => (await screen(p)).rows.join('\n') !== s.rows.join('\n'), 'the next screen');
    }
    assert.equal(await turnText(p), 'BERND ist am Zug');
    await until(() => capture().includes('BERND'), 'BERND in the terminal');
    const menu = (await settled(p)).rows.join('\n');
    assert.match(menu, /KEINE AKTION/);
    tmux('send-keys', '-t', 'seat', '-l', '0');
    await until(async () => (await screen(p)).rows.join('\n') !== menu, 'BERND\'s key from the terminal');
    // The terminal shows the screen the page shows.
    const now = (await settled(p)).rows;
    await until(() => capture().split('\n')[20] === now[20].trimEnd() || capture().split('\n')[20] === now[20], 'the same screen in the terminal');
  } finally {
    try {
      tmux('kill-server');
    } catch {}
    await host.close();
    child.kill('SIGTERM');
    rmSync(folder, { recursive: true, force: true });
  }
});
