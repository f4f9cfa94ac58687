// The server's own TLS (--cert, --key): its address is https, the lobby and
// the seat's WebSocket go over TLS, and a certificate it cannot read stops it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitFor } from '../../web/tests/harness.mjs';
import { browser, serverBin, startServer } from './seats.mjs';

test('with a certificate and its key the server speaks TLS, WebSocket included', { timeout: 60000 }, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'korven-server-'));
  const cert = join(folder, 'cert.pem');
  const key = join(folder, 'key.pem');
  // A certificate of this test's own for 127.0.0.1.
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert, '-days', '1',
    '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'], { stdio: 'ignore' });
  const { child, url } = await startServer(join(folder, 'games'), ['--cert', cert, '--key', key]);
  const b = await browser('tls', ['--ignore-certificate-errors']);
  try {
    assert.match(url, /^https:\/\/127\.0\.0\.1:\d+\/$/);
    const p = b.page;
    await p.goto(url, { waitUntil: 'load' });
    await Promise.all([p.waitForNavigation({ waitUntil: 'load' }), p.click('#new')]);
    assert.match(p.url(), /^https:/);
    await waitFor(p, 'M A R V E N T A');
    assert.equal(await p.$eval('#link', (e) => e.textContent), 'verbunden');
  } finally {
    await b.close();
    child.kill('SIGTERM');
  }
  // Without its key file it does not start.
  const broken = spawnSync(serverBin, ['--port', '0', '--cert', cert, '--key', join(folder, 'none.pem'), join(folder, 'games')], { encoding: 'utf8', timeout: 10000 });
  assert.equal(broken.status, 1);
  assert.match(broken.stderr, /korven-server:/);
  rmSync(folder, { recursive: true, force: true });
});
