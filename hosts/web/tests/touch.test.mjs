// A phone without a keyboard: the buttons of each key wait drive menus and
// questions, and the device's own keyboard (here its text input, which
// sends no key events) types names into the field that has the cursor and
// stays open until the field ends.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, waitFor, text, phone } from './harness.mjs';

const buttons = (page) => page.$$eval('#touchkeys button', (b) => b.map((x) => x.dataset.key));

test('on-screen keys and the device keyboard on a touch screen', { timeout: 60000 }, async () => {
  const b = await start('touch');
  try {
    const page = await b.newPage();
    await page.emulate(phone);
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    assert.equal(await page.$eval('#touchkeys', (e) => e.hidden), false);
    assert.deepEqual(await buttons(page), [' '], 'a wait for any key: Weiter');
    const tap = async (key, until) => {
      await page.tap(`#touchkeys button[data-key="${key}"]`);
      return waitFor(page, until);
    };
    await tap(' ', 'wieder aufnehmen ?');
    assert.deepEqual(await buttons(page), ['ArrowLeft', 'ArrowRight', 'Enter'], 'a menu across');
    await page.tap('#touchkeys button[data-key="ArrowRight"]');  // NEIN
    await tap('Enter', 'Pferderennsport für vier');
    await tap(' ', 'Ihnen übernommen werden?');
    let s = await tap('Enter', 'Name von Spieler  1');
    assert.equal(s.cursor.visible, true);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', 'the device keyboard opens for the name');
    assert.ok((await buttons(page)).includes('Backspace'));

    // What a virtual keyboard does: text inserted, then taken back.
    const cdp = await page.createCDPSession();
    await cdp.send('Input.insertText', { text: 'Jörgx' });
    await page.$eval('#typing', (e) => {
      e.value = e.value.slice(0, -1);
      e.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
    });
    s = await waitFor(page, (x) => x.rows[9].includes('<Jörg '));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', 'still open between the letters');
    await tap('Enter', 'Wie soll Ihr Pferd');
    // Each field starts empty, so that the device's corrections never
    // reach back into the name before.
    assert.equal(await page.$eval('#typing', (e) => e.value), '');
    await cdp.send('Input.insertText', { text: 'Blitz' });
    await waitFor(page, (x) => x.rows[10].includes('<Blitz '));
    assert.equal(await page.$eval('#typing', (e) => e.value), 'Blitz');
    await tap('Enter', 'EINGABEN OKAY?');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'typing', 'no keyboard for a menu');
    s = await tap('Enter', 'Noch 6 Tag(e) bis zum Rennen.');
    assert.ok(text(s).includes('JöRG'), text(s));
    assert.deepEqual(await buttons(page), ['0', '1', '2', '3', '4', '5', '6', '7', 'Enter'], 'the main menu');
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
