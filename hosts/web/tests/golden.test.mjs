// The page draws the title exactly as the renderer's golden image, which
// the native tests draw from the same cells: the canvas's own pixels, and
// a screenshot of the canvas element at its natural size; and the picture
// drawn at a whole multiple, each pixel a square of the golden one, centred.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PNG } from 'pngjs';
import { start, open, waitFor, sourceDir, scratchDir } from './harness.mjs';

// The golden title drawn `scale` times as large.
function magnified(golden, scale) {
  if (scale === 1) return golden;
  const out = new PNG({ width: golden.width * scale, height: golden.height * scale });
  for (let y = 0; y < out.height; ++y)
    for (let x = 0; x < out.width; ++x)
      golden.data.copy(out.data, (y * out.width + x) * 4, (Math.floor(y / scale) * golden.width + Math.floor(x / scale)) * 4,
        (Math.floor(y / scale) * golden.width + Math.floor(x / scale)) * 4 + 4);
  return out;
}

function samePixels(actualPng, label, scale = 1) {
  const golden = magnified(PNG.sync.read(readFileSync(join(sourceDir, 'tests', 'golden', 'title.png'))), scale);
  const actual = PNG.sync.read(actualPng);
  assert.equal(actual.width, golden.width);
  assert.equal(actual.height, golden.height);
  if (!actual.data.equals(golden.data)) {
    const file = join(scratchDir('golden'), `${label}.png`);
    writeFileSync(file, actualPng);
    assert.fail(`${label} differs from tests/golden/title.png; it is in ${file}`);
  }
}

test('the title on the canvas equals the golden image', { timeout: 60000 }, async () => {
  const b = await start('golden');
  try {
    const page = await b.newPage();
    await page.setViewport({ width: 700, height: 480, deviceScaleFactor: 1 });
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    const dataUrl = await page.$eval('#screen', (c) => c.toDataURL('image/png'));
    samePixels(Buffer.from(dataUrl.split(',')[1], 'base64'), 'canvas');
    const size = await page.$eval('#screen', (c) => [c.clientWidth, c.clientHeight]);
    assert.deepEqual(size, [640, 400], 'whole multiple 1 in a window of 700 x 480');
    const shot = await (await page.$('#screen')).screenshot({ type: 'png' });
    samePixels(shot, 'screenshot');

    // A larger window: the largest whole multiple that fits, centred.
    await page.setViewport({ width: 1400, height: 1000, deviceScaleFactor: 1 });
    // The page places the canvas on its resize event: give a busy machine time.
    await page.waitForFunction(() => document.querySelector('#screen').getBoundingClientRect().width !== 640,
      { timeout: 10000 }).catch(() => {});
    const placed = await page.$eval('#screen', (c) => {
      const r = c.getBoundingClientRect();
      const stage = c.parentElement.getBoundingClientRect();
      return { width: r.width, height: r.height, left: r.left - stage.left, right: stage.right - r.right, top: r.top - stage.top, bottom: stage.bottom - r.bottom };
    });
    assert.equal(placed.width, 1280);
    const big = await page.$eval('#screen', (c) => c.toDataURL('image/png'));
    samePixels(Buffer.from(big.split(',')[1], 'base64'), 'canvas-2x', 2);
    assert.equal(placed.height, 800);
    assert.ok(Math.abs(placed.left - placed.right) <= 1 && Math.abs(placed.top - placed.bottom) <= 1, JSON.stringify(placed));
  } finally {
    await b.close();
  }
});
