// A phone plays by taps alone: a week, the race entry, a bet and the whole
// race with every question answered on the buttons of its wait, then the
// result and "N" into the next week. Whatever the days and the race bring
// is answered, so no draw can stop it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { start, open, waitFor, upload, writeSave, phone, tapDriver } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { playWeek, announce, enterRace, bet, race, resultAndSettlement, pressUntil } from './play.mjs';

test('a week and a whole race on a phone, by taps alone', { timeout: 240000 }, async () => {
  const b = await start('phone');
  try {
    const page = await b.newPage();
    await page.emulate(phone);
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    const save = writeSave('phone', fitStable());
    await upload(page, save.paths);
    rmSync(save.dir, { recursive: true });
    await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.');
    const d = tapDriver(page);
    await playWeek(d);
    await announce(d);
    const ran = await enterRace(d);
    await bet(d);
    assert.ok((await race(d)) > 0, 'the race asked its questions');
    await resultAndSettlement(d, ran);
    await pressUntil(d, 'n', 'Noch 6 Tag(e) bis zum Rennen.');
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

// The same in English, the browser's first language: the race's questions
// on the buttons of their English letters (F I O, Y N, E W B N), its
// result and the end question's N into the next week.
test('an English race on a phone, by taps alone', { timeout: 240000 }, async () => {
  const b = await start('phone-en');
  try {
    const page = await b.newPage();
    await page.emulate(phone);
    await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'languages', { get: () => ['en-GB'] }));
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    const save = writeSave('phone-en', fitStable());
    await upload(page, save.paths);
    rmSync(save.dir, { recursive: true });
    await waitFor(page, 'Only 6 day(s) until the race.');
    const d = tapDriver(page);
    const labels = () => page.$$eval('#touchkeys button', (bs) => bs.map((x) => x.textContent));
    await playWeek(d);
    await announce(d, 'Please choose your horse');
    const ran = await enterRace(d);
    const offered = await page.$$eval('#touchkeys button', (bs) => bs.map((x) => x.dataset.key));
    assert.deepEqual(offered, ['ArrowUp', 'ArrowDown', 'Enter']);
    await bet(d);
    // The race's first wait is for any key: its button speaks English too.
    assert.ok((await d.settled()).includes('Please press a key ...'));
    assert.deepEqual(await labels(), ['Continue']);
    assert.ok((await race(d)) > 0, 'the race asked its questions');
    await resultAndSettlement(d, ran);
    assert.deepEqual(await labels(), ['Y', 'N']);
    await pressUntil(d, 'n', 'Only 6 day(s) until the race.');
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
