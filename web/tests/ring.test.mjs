// The whole ring in one page, from a loaded save whose horse can run: a
// week, the race entry, a bet, the race with its questions, the result and
// the settlement, "N" into the next week without the title; a reload in
// mid-week comes back into the saved week; a second race, "J", the title
// again with its resume question; and a reload that resumes the saved game
// after JA.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { start, open, waitFor, text, pageDriver, pressUntil as pressPageUntil, upload, writeSave } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { weekAndRace, cashOn, pressUntil } from './play.mjs';

test('two weeks and races in one page, reloads in mid-week and after the end', { timeout: 240000 }, async () => {
  const b = await start('ring');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    const save = writeSave('ring', fitStable());
    await upload(page, save.paths);
    rmSync(save.dir, { recursive: true });
    // Saved by the stable week ("N"): straight into the week.
    assert.equal(cashOn(text(await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.'))), 100000);
    const d = pageDriver(page);

    const first = await weekAndRace(d);
    assert.ok(first.ran, 'the horse ran');
    assert.ok(first.questions > 0, 'the race asked its questions');
    let screen = await pressUntil(d, 'n', 'Noch 6 Tag(e) bis zum Rennen.');
    assert.ok(!screen.includes('M A R V E N T A'));
    assert.equal(cashOn(screen), first.cash, 'prize and payout, less the stake');

    // Two days into the week, then a reload: straight into the saved week.
    await pressUntil(d, '0', (s) => s.includes('Noch 5 Tag(e)') || !s.includes('Noch 6 Tag(e)'));
    await page.reload({ waitUntil: 'load' });
    screen = text(await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.'));
    assert.equal(cashOn(screen), first.cash);

    const second = await weekAndRace(d);
    await pressUntil(d, 'j', 'M A R V E N T A');
    await pressPageUntil(page, 'Enter', 'wieder aufnehmen ?');
    await pressPageUntil(page, 'Enter', 'Noch 6 Tag(e) bis zum Rennen.');
    assert.equal(cashOn(text(await waitFor(page, 'BARVERMÖGEN'))), second.cash);

    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'M A R V E N T A');
    await pressPageUntil(page, 'Enter', 'wieder aufnehmen ?');
    screen = text(await pressPageUntil(page, 'Enter', 'Noch 6 Tag(e) bis zum Rennen.'));
    assert.equal(cashOn(screen), second.cash);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
