// The game saves at every moment that matters, and a reload comes back to
// it: on day 2 of a new game after the title and JA, with the first day's
// turn kept; at "RENNEN BEENDET" to the result screens of the race that
// was run, never to a race run again; at the end question to the question.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, waitFor, text, newGame, pageDriver, pressUntil as pressPageUntil, uploadSave, settled } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { playWeek, announce, enterRace, bet, race, resultAndSettlement, cashAfterRace, cashOn, pressUntil } from './play.mjs';
import { playDaysUntil } from './days.mjs';


test('a reload on day 2 of a new game goes on with day 2', { timeout: 120000 }, async () => {
  const b = await start('saves-week');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await newGame(page, [['anna', 'blitz']]);
    const d = pageDriver(page);
    const screen = await playDaysUntil(d, (s) => s.includes('Noch 5 Tag(e) bis zum Rennen.') && s.includes('BITTE WÄHLEN'));
    const cash = cashOn(screen);
    await page.reload({ waitUntil: 'load' });
    // Begun at the title, so the title comes again; JA goes on with day 2.
    await waitFor(page, 'M A R V E N T A');
    await pressPageUntil(page, 'Enter', 'wieder aufnehmen ?');
    const again = text(await pressPageUntil(page, 'Enter', 'BITTE WÄHLEN'));
    assert.ok(again.includes('Noch 5 Tag(e) bis zum Rennen.'), again);
    assert.equal(cashOn(again), cash);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test('reloads at RENNEN BEENDET and at the end question never run the race again', { timeout: 240000 }, async () => {
  const b = await start('saves-race');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    await uploadSave(page, 'saves', fitStable());
    await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.');
    const d = pageDriver(page);
    const weekCash = await playWeek(d);
    await announce(d);
    const ran = await enterRace(d);
    await bet(d);
    await race(d);

    // The race is settled when it ends: the reload comes back to its end,
    // after the title and JA.
    const ended = text(await settled(page));
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'M A R V E N T A');
    await pressPageUntil(page, 'Space', 'wieder aufnehmen');
    let screen = text(await pressPageUntil(page, 'Enter', 'RENNEN BEENDET'));
    assert.equal(screen, ended);
    const result = await resultAndSettlement(d, ran);

    // At the end question: the question again.
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'M A R V E N T A');
    await pressPageUntil(page, 'Space', 'wieder aufnehmen');
    await pressPageUntil(page, 'Enter', 'Stelle beenden? (J)a (N)ein');
    screen = await pressUntil(d, 'n', 'Noch 6 Tag(e) bis zum Rennen.');
    assert.equal(cashOn(screen), cashAfterRace(weekCash, result), 'the stake taken, prize and payout paid once');
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
