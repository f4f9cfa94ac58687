// The site as a player meets it: nothing missing on a load (the icon, the
// manifest), 304s on a reload, the game again after a reload while offline
// once it has been visited, the same from a sub-folder of a server, and a
// second tab that waits with its tools disabled and a note that stays until
// the first is closed; the server's answers to what a browser never sends.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { dirname, basename, join } from 'node:path';
import { start, open, waitFor, noteText, siteDir, scratchDir } from './harness.mjs';
import { serve } from '../serve.mjs';

test('icons and manifest, 304s on a reload, and offline after the first visit', { timeout: 60000 }, async () => {
  const b = await start('site');
  try {
    const page = await b.newPage();
    const answers = [];
    page.on('response', (r) => answers.push([new URL(r.url()).pathname, r.status(), r.fromServiceWorker()]));
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    const manifest = await page.$eval('link[rel=manifest]', (l) => fetch(l.href).then((r) => r.json()));
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
    for (const icon of ['icon-32.png', 'icon-192.png', 'icon-512.png']) {
      const type = await page.evaluate((f) => fetch(f).then((r) => r.headers.get('content-type')), icon);
      assert.equal(type, 'image/png', icon);
    }
    assert.deepEqual(answers.filter(([, status]) => status >= 400), [], 'nothing missing');

    // The service worker keeps the site: a reload with the server gone.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'M A R V E N T A');
    assert.ok(answers.some(([path, , worker]) => path.endsWith('korven.wasm') && worker), 'the game came from the kept files');
    b.server.closeAllConnections();
    b.server.close();
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'M A R V E N T A');
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test('the server answers a reload with 304s, and a second tab waits with its tools disabled', { timeout: 60000 }, async () => {
  const b = await start('tabs');
  try {
    const first = await b.newPage();
    await open(first, b.url);
    await waitFor(first, 'M A R V E N T A');
    const head = await fetch(b.url + 'korven.wasm');
    const tag = head.headers.get('etag');
    assert.ok(tag && head.headers.get('last-modified'));
    assert.equal((await fetch(b.url + 'korven.wasm', { headers: { 'If-None-Match': tag } })).status, 304);
    assert.equal((await fetch(b.url + 'korven.wasm', { headers: { 'If-Modified-Since': head.headers.get('last-modified') } })).status, 304);
    assert.equal((await fetch(b.url + 'korven.wasm', { headers: { 'If-None-Match': '"other"' } })).status, 200);

    // The second tab's clock runs fifty times as fast: its note must still
    // say why it waits, and what to do, long after other notes fade.
    const second = await b.newPage();
    await second.evaluateOnNewDocument(() => {
      const later = window.setTimeout;
      window.setTimeout = (f, ms, ...rest) => later(f, ms >= 1000 ? ms / 50 : ms, ...rest);
    });
    await open(second, b.url);
    await second.waitForFunction(() => document.getElementById('note').textContent.includes('anderen Fenster'), { timeout: 10000 });
    assert.deepEqual(await second.$$eval('#download, #load', (e) => e.map((x) => x.disabled)), [true, true]);
    await new Promise((r) => setTimeout(r, 2000));
    await second.click('#note').catch(() => {});
    const standing = await second.$eval('#note', (e) => ({ text: e.textContent, fading: e.classList.contains('fading') }));
    assert.ok(standing.text.includes('sobald jenes geschlossen ist') && !standing.fading, JSON.stringify(standing));
    await first.close();
    await waitFor(second, 'M A R V E N T A');
    assert.deepEqual(await second.$$eval('#download, #load', (e) => e.map((x) => x.disabled)), [false, false]);
    assert.equal(await noteText(second), '');
  } finally {
    await b.close();
  }
});

test('the site in a sub-folder of a server', { timeout: 60000 }, async () => {
  const b = await start('folder');
  const { server, url } = await serve(dirname(siteDir), 0);
  try {
    const page = await b.newPage();
    await open(page, `${url}${basename(siteDir)}/`);
    await waitFor(page, 'M A R V E N T A');
    const scope = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.scope));
    assert.equal(new URL(scope).pathname, `/${basename(siteDir)}/`);
    assert.deepEqual(b.errors, []);
  } finally {
    server.close();
    await b.close();
  }
});

test('the server gives out only the files of its folder, and a bad address does not end it', async () => {
  const root = scratchDir('serve');
  mkdirSync(join(root, 'site'));
  mkdirSync(join(root, 'site-old'));
  writeFileSync(join(root, 'site', 'index.html'), 'hier');
  writeFileSync(join(root, 'site-old', 'secret.txt'), 'geheim');
  // A link that leads out of the site is not followed; one inside it is.
  symlinkSync('../site-old/secret.txt', join(root, 'site', 'link.txt'));
  symlinkSync('../site-old', join(root, 'site', 'old'));
  symlinkSync('index.html', join(root, 'site', 'start.html'));
  const { server, url } = await serve(join(root, 'site'), 0);
  try {
    const status = async (path) => (await fetch(url + path)).status;
    assert.equal(await status('..%2fsite-old/secret.txt'), 403);
    assert.equal(await status('%2e%2e%2fsite-old%2fsecret.txt'), 403);
    assert.equal(await status('link.txt'), 403);
    assert.equal(await status('old/secret.txt'), 403);
    assert.equal(await status('start.html'), 200);
    assert.equal(await status('%'), 400);
    assert.equal(await status(''), 200);
  } finally {
    server.close();
    rmSync(root, { recursive: true, force: true });
  }
});

// The whole answer as a raw connection reads it, or the error that ended
// the connection before the client had it.
function rawRequest(url, request) {
  return new Promise((resolve) => {
    const socket = connect(Number(new URL(url).port), '127.0.0.1');
    let answer = '';
    socket.on('data', (d) => (answer += d));
    socket.on('error', (e) => resolve(`${e.code} after ${JSON.stringify(answer.split('\r\n')[0])}`));
    socket.on('end', () => resolve(answer.split('\r\n')[0]));
    socket.write(request);
  });
}

test('the server answers only GET and HEAD, and an oversized request line or header with 414 or 431', async () => {
  const root = scratchDir('methods');
  writeFileSync(join(root, 'index.html'), 'hier');
  const { server, url } = await serve(root, 0);
  try {
    for (const method of ['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS']) {
      const answer = await fetch(url, { method, body: method === 'OPTIONS' ? undefined : 'x' });
      assert.equal(answer.status, 405, method);
      assert.equal(answer.headers.get('allow'), 'GET, HEAD', method);
    }
    const head = await fetch(url, { method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal(await head.text(), '');
    // Sent at once, as a client would, a few megabytes more than the
    // server reads: the answer still arrives before the connection ends.
    const cases = [
      ['the request line', `GET /${'a'.repeat(4e6)} HTTP/1.1\r\nHost: x\r\n\r\n`, 'HTTP/1.1 414 URI Too Long'],
      ['one header', `GET / HTTP/1.1\r\nHost: x\r\nX-Big: ${'a'.repeat(4e6)}\r\n\r\n`, 'HTTP/1.1 431 Request Header Fields Too Large'],
      ['many headers', `GET / HTTP/1.1\r\nHost: x\r\n${'X-Some: aaaaaaaa\r\n'.repeat(5000)}\r\n`, 'HTTP/1.1 431 Request Header Fields Too Large'],
    ];
    for (const [what, request, expected] of cases) assert.equal(await rawRequest(url, request), expected, what);
    assert.equal((await fetch(url)).status, 200, 'the server goes on');
  } finally {
    server.close();
    rmSync(root, { recursive: true, force: true });
  }
});
