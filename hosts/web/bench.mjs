// The browser edition's figures: the page's size (as served and gzip
// compressed), the time from loading to the title, and how long a race
// step takes from the key to the drawn picture, and the work while the
// game waits. Not a test: run it with
//   node hosts/web/bench.mjs        (after cmake --build --preset web)
import { readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { start, open, waitFor, pageDriver, upload, writeSave, siteDir } from './tests/harness.mjs';
import { fitStable } from './tests/fixture.mjs';
import { playWeek, announce, enterRace, bet, race } from './tests/play.mjs';

let total = 0;
let compressed = 0;
for (const name of readdirSync(siteDir)) {
  const bytes = readFileSync(join(siteDir, name));
  if (!statSync(join(siteDir, name)).isFile()) continue;
  total += bytes.length;
  compressed += gzipSync(bytes, { level: 9 }).length;
  console.log(`  ${name.padEnd(14)} ${String(bytes.length).padStart(8)} bytes`);
}
const kb = (n) => (n / 1024).toFixed(0) + ' KB';
console.log(`page files: ${kb(total)} (target <= 1536 KB), gzip: ${kb(compressed)} (target <= 600 KB)`);

const b = await start('bench');
try {
  const titles = [];
  for (let i = 0; i < 5; ++i) {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    // From the start of the navigation to the first picture on the canvas.
    titles.push(await page.evaluate(() => window.korven.stats().titleAt));
    await page.close();
  }
  titles.sort((x, y) => x - y);
  console.log(`title shown after ${titles.map((t) => t.toFixed(0)).join(', ')} ms (target <= 1000 ms)`);

  const page = await b.newPage();
  await open(page, b.url);
  await waitFor(page, 'M A R V E N T A');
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
  const steps = (await page.evaluate(() => window.korven.stats().keyToPicture)).slice(before).sort((x, y) => x - y);
  const at = (q) => steps[Math.min(steps.length - 1, Math.floor(q * steps.length))].toFixed(2);
  console.log(`race: ${steps.length} keys; key to drawn picture median ${at(0.5)} ms, 95th ${at(0.95)} ms, most ${at(1)} ms (one frame: 16.7 ms)`);
} finally {
  await b.close();
}
