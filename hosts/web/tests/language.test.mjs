// The page's hook for the language (korven_set_language): chosen before
// the week, the race entry shows in English; switched back while the horse
// menu waits, the next text the game draws is German and what stands stays.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { start, open, waitFor, pageDriver, upload, writeSave } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { playWeek, announce, pressUntil } from './play.mjs';

test('the race entry in English, and a switch back at a key wait', { timeout: 180000 }, async () => {
  const b = await start('language');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    const save = writeSave('language', fitStable());
    await upload(page, save.paths);
    rmSync(save.dir, { recursive: true });
    await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.');
    const choose = (language) => page.evaluate((l) => Module._korven_set_language(l), language);
    assert.equal(await choose(1), 1);
    assert.equal(await choose(2), 0);  // no language: English stays

    const d = pageDriver(page);
    await playWeek(d);
    await announce(d, 'Please choose your horse');
    let screen = await d.settled();
    assert.ok(screen.includes('HORSE      RUN VAL FORM STR CON ST SP ES HEA PAS'), screen);
    assert.ok(screen.includes('VALUE  FORM'), screen);

    assert.equal(await choose(0), 1);
    screen = await pressUntil(d, 'Enter', (s) => s.includes('Bitte wählen Sie den Jockey') || s.includes('Das Pferd ist für das Ren-'));
    assert.ok(screen.includes('HORSE      RUN VAL'), screen);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
