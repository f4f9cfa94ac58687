// A phone plays by taps alone: a week, the race entry, a bet and the whole
// race with every question answered on the buttons of its wait, then the
// result and "N" into the next week. Whatever the days and the race bring
// is answered, so no draw can stop it. Once in German, once in English,
// the browser's first language, with the race's questions on the buttons
// of their English letters (F I O, Y N, E W B N).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, waitFor, uploadSave, phone, tapDriver } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { playWeek, announce, enterRace, bet, race, resultAndSettlement, pressUntil } from './play.mjs';

const editions = [
  { name: 'German', label: 'phone', week: 'Noch 6 Tag(e) bis zum Rennen.', prompt: 'Bitte wählen Sie Ihr Pferd',
    anyKey: 'Weiter', endKeys: ['J', 'N'] },
  { name: 'English', label: 'phone-en', languages: ['en-GB'], week: '6 days to the race.',
    prompt: 'Please choose your horse', anyKey: 'Continue', endKeys: ['Y', 'N'] },
];

for (const e of editions) {
  test(`a week and a whole race on a phone, by taps alone, in ${e.name}`, { timeout: 240000 }, async () => {
    const b = await start(e.label);
    try {
      const page = await b.newPage();
      await page.emulate(phone);
      if (e.languages) await page.evaluateOnNewDocument((l) => Object.defineProperty(navigator, 'languages', { get: () => l }), e.languages);
      await open(page, b.url);
      await waitFor(page, 'M A R V E N T A');
      await uploadSave(page, e.label, fitStable());
      await waitFor(page, e.week);
      const d = tapDriver(page);
      const labels = () => page.$$eval('#touchkeys button', (bs) => bs.map((x) => x.textContent));
      await playWeek(d);
      await announce(d, e.prompt);
      const ran = await enterRace(d);
      await bet(d);
      // The race's first wait is for any key; its button speaks the language.
      assert.deepEqual(await labels(), [e.anyKey]);
      assert.ok((await race(d)) > 0, 'the race asked its questions');
      await resultAndSettlement(d, ran);
      assert.deepEqual(await labels(), e.endKeys);
      await pressUntil(d, 'n', e.week);
      assert.deepEqual(b.errors, []);
    } finally {
      await b.close();
    }
  });
}
