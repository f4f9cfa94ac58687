// The whole ring in one page, from a loaded save whose horse can run: a
// week, the race entry, a bet, the race with its questions, a reload in
// the middle of the race that comes back at its very question with the bet
// kept, the result and the settlement, "N" into the next week
// without the title; a reload in mid-week comes back into the saved week
// at the very screen; a second race with a reload at the race entry,
// "J" with the page's note that the game is saved, the title again with its
// resume question; and a reload that resumes the saved game after JA.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, waitFor, text, pageDriver, pressUntil as pressPageUntil, uploadSave, noteText, settled } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { playWeek, announce, enterRace, bet, race, resultAndSettlement, cashAfterRace, cashOn, pressUntil } from './play.mjs';
import { playDaysUntil } from './days.mjs';

// A reload in the race day: the page starts again as a new start of
// KORVEN1.EXE, whose title and resume question come first; after JA the
// race day comes back at the very screen of the stop.
async function reloadAndTakeUp(page) {
  const before = text(await settled(page));
  await page.reload({ waitUntil: 'load' });
  await waitFor(page, 'M A R V E N T A');
  await pressPageUntil(page, 'Space', 'wieder aufnehmen');
  const back = text(await pressPageUntil(page, 'Enter', (s) => !text(s).includes('wieder aufnehmen')));
  assert.equal(back, before);
  return back;
}

test('two weeks and races in one page, reloads in the race, in mid-week and after the end', { timeout: 240000 }, async () => {
  const b = await start('ring');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    await uploadSave(page, 'ring', fitStable());
    // Saved by the stable week ("N"): straight into the week.
    assert.equal(cashOn(text(await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.'))), 100000);
    const d = pageDriver(page);

    const weekCash = await playWeek(d);
    await announce(d);
    const ran = await enterRace(d);
    assert.ok(ran, 'the horse runs');
    await bet(d);
    assert.equal(await race(d, 1), 1, 'the race asked a question');
    // The race day again at the question of the stop, its bet and its
    // track kept.
    let screen = await reloadAndTakeUp(page);
    assert.ok(!screen.includes('W E T T Q U O T E N'), screen);
    const questions = await race(d);
    assert.ok(questions > 0, 'the race asked its questions');
    const first = await resultAndSettlement(d, ran);
    screen = await pressUntil(d, 'n', 'Noch 6 Tag(e) bis zum Rennen.');
    assert.ok(!screen.includes('M A R V E N T A'));
    const firstCash = cashAfterRace(weekCash, first);
    assert.equal(cashOn(screen), firstCash, 'prize and payout, less the one stake');

    // A day into the week, whatever the first brings (a charge, the market
    // or the auction), then a reload: straight into the saved week, at the
    // day that was due, with the cash its first turn left.
    screen = await playDaysUntil(d, (s) => s.includes('Noch 5 Tag(e)') && s.includes('BITTE WÄHLEN'));
    const dayCash = cashOn(screen);
    await page.reload({ waitUntil: 'load' });
    screen = text(await waitFor(page, 'Noch 5 Tag(e) bis zum Rennen.'));
    assert.equal(cashOn(screen), dayCash);

    // A reload at the race entry: straight back to it, without the title.
    const secondWeekCash = await playWeek(d);
    await announce(d);
    const entry = text(await settled(page));
    await page.reload({ waitUntil: 'load' });
    assert.equal(text(await waitFor(page, 'Bitte wählen Sie Ihr Pferd')), entry);
    const ranAgain = await enterRace(d);
    await bet(d);
    await race(d);
    const second = await resultAndSettlement(d, ranAgain);
    const secondCash = cashAfterRace(secondWeekCash, second);
    await pressUntil(d, 'j', 'M A R V E N T A');
    assert.equal(await noteText(page), 'Das Spiel ist gespeichert. Sie können das Fenster jetzt schließen.');
    await pressPageUntil(page, 'Enter', 'wieder aufnehmen ?');
    await pressPageUntil(page, 'Enter', 'Noch 6 Tag(e) bis zum Rennen.');
    assert.equal(cashOn(text(await waitFor(page, 'BARVERMÖGEN'))), secondCash);

    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'M A R V E N T A');
    await pressPageUntil(page, 'Enter', 'wieder aufnehmen ?');
    screen = text(await pressPageUntil(page, 'Enter', 'Noch 6 Tag(e) bis zum Rennen.'));
    assert.equal(cashOn(screen), secondCash);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
