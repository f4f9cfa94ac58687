// A screen reader can play: the screen's rows are text on the page, in
// Chromium's accessibility tree, and the rows a key changes are announced
// in a live region; the row with the cursor is marked.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, waitFor, pressUntil, toNamesScreen } from './harness.mjs';

function names(node, out = []) {
  if (node.name) out.push(node.name);
  for (const child of node.children || []) names(child, out);
  return out;
}
const tree = async (page) => names(await page.accessibility.snapshot({ interestingOnly: false })).join('\n');

test('the screen in the accessibility tree, before and after a key', { timeout: 60000 }, async () => {
  const b = await start('reader');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    let seen = await tree(page);
    assert.ok(seen.includes('M A R V E N T A') && seen.includes('Version 1.2'), seen);
    assert.ok(!seen.includes('wieder aufnehmen'), 'frames are left out and nothing of the next screen is there');
    assert.ok(!/[\u2500-\u257f]/.test(seen), 'no frame characters read out');

    await pressUntil(page, 'Enter', 'wieder aufnehmen ?');
    seen = await tree(page);
    assert.ok(seen.includes('wieder aufnehmen ?') && seen.includes('JA NEIN'), seen);
    const live = await page.$eval('#live', (e) => [e.getAttribute('aria-live'), e.textContent]);
    assert.equal(live[0], 'polite');
    assert.ok(live[1].includes('Möchten Sie ein gespeichertes Spiel') && !live[1].includes('M A R V E N T A'), live[1]);

    await page.reload({ waitUntil: 'load' });
    await toNamesScreen(page, 1);
    const marked = await page.$$eval('#rows [aria-current="true"]', (rows) => rows.map((r) => r.textContent));
    assert.equal(marked.length, 1);
    assert.ok(marked[0].includes('Name von Spieler 1'), marked[0]);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
