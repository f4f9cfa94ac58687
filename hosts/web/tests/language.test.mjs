// The toolbar's "Deutsch | English": a first visit takes the browser's
// languages, the stable week and the race entry show in English; switched
// back while the horse menu waits, the next text the game draws is German
// and what stands stays; after a reload the page keeps the player's choice.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, waitFor, pageDriver, uploadSave } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { playWeek, announce, pressUntil } from './play.mjs';

test("the toolbar's language: the browser's first, the week and the race entry in English, a switch at a key wait, kept across a reload", { timeout: 180000 }, async () => {
  const b = await start('language');
  try {
    const page = await b.newPage();
    await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'languages', { get: () => ['en-GB', 'de'] }));
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    const pressed = () => page.evaluate(() => ['de', 'en'].filter((l) => document.getElementById('lang-' + l).getAttribute('aria-pressed') === 'true'));
    assert.deepEqual(await pressed(), ['en']);
    await uploadSave(page, 'language', fitStable());
    await waitFor(page, '6 days to the race.');
    const choose = (language) => page.click('#lang-' + language);

    const d = pageDriver(page);
    const week = await d.settled();
    assert.ok(week.includes('HORSE    RUNS VAL FORM STR CON ST SP ES HEA PAS'), week);
    assert.ok(week.includes('(4) TRAINING GROUND    (0) NO ACTION'), week);
    await playWeek(d);
    await announce(d, 'Please choose your horse');
    let screen = await d.settled();
    assert.ok(screen.includes('HORSE    RUNS VAL  FORM STR CON ST SP ES HEA PAS'), screen);
    assert.ok(screen.includes('VAL    FORM'), screen);

    await choose('de');
    assert.deepEqual(await pressed(), ['de']);
    screen = await pressUntil(d, 'Enter', (s) => s.includes('Bitte wählen Sie den Jockey') || s.includes('Das Pferd ist für das Ren-'));
    assert.ok(screen.includes('HORSE    RUNS VAL'), screen);

    // The choice outlives the tab's page: a reload keeps German although the
    // browser names English first.
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, (s) => s.rows.some((r) => r.trim() !== ''));
    assert.deepEqual(await pressed(), ['de']);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
