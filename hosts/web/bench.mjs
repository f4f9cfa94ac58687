// The browser edition's figures: the bytes a first visit loads (as served,
// and brotli compressed), the time from a warm reload to the title, the
// page's work while the game waits, and how long a race step takes from
// the key to the drawn picture, and what the journal of keys costs: the
// page stores TASTEN.DAT in IndexedDB at every key before the game acts on
// it. Not a test: run it with
//   node hosts/web/bench.mjs        (after cmake --build --preset web)
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';
import { start, open, waitFor, pageDriver, upload, writeSave, siteDir } from './tests/harness.mjs';
import { fitStable } from './tests/fixture.mjs';
import { playWeek, announce, enterRace, bet, race } from './tests/play.mjs';

const kb = (n) => (n / 1024).toFixed(0) + ' KB';
const brotli = (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

const b = await start('bench');
try {
  // A first visit: what the page itself asks for until the title, and what
  // the service worker then keeps for offline play.
  const page = await b.newPage();
  const loaded = new Map();
  page.on('requestfinished', (r) => {
    const name = new URL(r.url()).pathname.slice(1) || 'index.html';
    if (!r.url().startsWith(b.url) || loaded.has(name)) return;
    loaded.set(name, r.response().fromServiceWorker() ? 'worker' : 'page');
  });
  await open(page, b.url);
  await waitFor(page, 'M A R V E N T A');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await new Promise((r) => setTimeout(r, 1000));
  const worker = JSON.parse(readFileSync(join(siteDir, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1]).map((f) => (f === './' ? 'index.html' : f));
  const sum = (names) => {
    let raw = 0;
    let small = 0;
    let gz = 0;
    for (const name of new Set(names)) {
      const bytes = readFileSync(join(siteDir, name));
      raw += bytes.length;
      small += brotli(bytes);
      gz += gzipSync(bytes, { level: 9 }).length;
    }
    return `${kb(raw)}, brotli ${kb(small)}, gzip ${kb(gz)}`;
  };
  const atStart = [...loaded.keys()].filter((n) => n !== 'sw.js' && worker.includes(n));
  console.log(`loaded at start (${atStart.sort().join(', ')}): ${sum(atStart)} (target <= 520 KB, <= 135 KB brotli)`);
  console.log(`kept for offline play (all ${worker.length - 1} files): ${sum(worker)}`);

  const titles = [];
  for (let i = 0; i < 7; ++i) {
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'M A R V E N T A');
    // From the start of the navigation to the first picture on the canvas.
    titles.push(await page.evaluate(() => window.korven.stats().titleAt));
  }
  titles.sort((x, y) => x - y);
  console.log(`title after a warm reload: ${titles.map((t) => t.toFixed(0)).join(', ')} ms (target <= 150 ms)`);

  // The page's work while the game waits for a key: no polling.
  await new Promise((r) => setTimeout(r, 1000));
  const idleFrom = (await page.metrics()).TaskDuration;
  await new Promise((r) => setTimeout(r, 5000));
  console.log(`work while waiting at the title for 5 s: ${(((await page.metrics()).TaskDuration - idleFrom) * 1000).toFixed(1)} ms`);

  const save = writeSave('bench', fitStable());
  await upload(page, save.paths);
  rmSync(save.dir, { recursive: true });
  const d = pageDriver(page);
  await playWeek(d);
  await announce(d);
  await enterRace(d);
  await bet(d);
  const before = (await page.evaluate(() => window.korven.stats().keyToPicture)).length;
  await race(d);
  const { keyToPicture, scale } = await page.evaluate(() => window.korven.stats());
  const steps = keyToPicture.slice(before).sort((x, y) => x - y);
  const at = (q) => steps[Math.min(steps.length - 1, Math.floor(q * steps.length))].toFixed(2);
  console.log(`race at scale ${scale.drawn} (1024 x 768): ${steps.length} keys; key to drawn picture median ${at(0.5)} ms, 99th ${at(0.99)} ms, most ${at(1)} ms (target: 99th <= 2 frames, 33 ms)`);

  // The journal's put as the page makes it at every key (one transaction,
  // durability strict), here with the journal's own bytes at "RENNEN
  // BEENDET", so that the stored game stays as it is.
  const journal = await page.evaluate(async (count) => {
    const { readStored, writeStoredFile } = await import('./storage.js');
    const stored = await readStored();
    const bytes = stored && stored.get('TASTEN.DAT');
    if (!bytes) return null;
    const times = [];
    for (let i = 0; i < count; ++i) {
      const from = performance.now();
      if (!(await writeStoredFile('TASTEN.DAT', bytes))) return null;
      times.push(performance.now() - from);
    }
    return { size: bytes.length, times };
  }, 300);
  if (!journal) throw new Error('the journal of keys is not stored in the browser');
  const puts = journal.times.sort((x, y) => x - y);
  const put = (q) => puts[Math.min(puts.length - 1, Math.floor(q * puts.length))].toFixed(2);
  console.log(`a journalled key's IndexedDB put (TASTEN.DAT, ${journal.size} bytes), ${puts.length} puts: median ${put(0.5)} ms, 99th ${put(0.99)} ms, most ${put(1)} ms (the goal on the disk: median <= 2 ms)`);
} finally {
  await b.close();
}
