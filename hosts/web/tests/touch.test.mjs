// A phone without a keyboard: the row of on-screen keys drives menus and
// questions, and the device's own keyboard (here its text input, which
// sends no key events) types names into the field that has the cursor.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, waitFor, text } from './harness.mjs';

test('on-screen keys and the device keyboard on a touch screen', { timeout: 60000 }, async () => {
  const b = await start('touch');
  try {
    const page = await b.newPage();
    await page.emulate({
      viewport: { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true },
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
    });
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    assert.equal(await page.$eval('#touchkeys', (e) => e.hidden), false);
    const tap = async (code, until) => {
      await page.tap(`#touchkeys button[data-code="${code}"]`);
      return waitFor(page, until);
    };
    await tap(13, 'wieder aufnehmen ?');
    await page.tap('#touchkeys button[data-code="-77"]');  // NEIN
    await tap(13, 'Pferderennsport für vier');
    await tap(13, 'Ihnen übernommen werden?');
    let s = await tap(13, 'Name von Spieler  1');
    assert.equal(s.cursor.visible, true);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing', 'the device keyboard opens for the name');

    // What a virtual keyboard does: text inserted, then taken back.
    const cdp = await page.createCDPSession();
    await cdp.send('Input.insertText', { text: 'Jörgx' });
    await page.$eval('#typing', (e) => {
      e.value = e.value.slice(0, -1);
      e.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
    });
    s = await waitFor(page, (x) => x.rows[9].includes('<Jörg '));
    await tap(13, 'Wie soll Ihr Pferd');
    await cdp.send('Input.insertText', { text: 'Blitz' });
    await waitFor(page, (x) => x.rows[10].includes('<Blitz '));
    await tap(13, 'EINGABEN OKAY?');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'typing', 'no keyboard for a menu');
    s = await tap(13, 'Noch 6 Tag(e) bis zum Rennen.');
    assert.ok(text(s).includes('JöRG'), text(s));

    // The picture fills the room it has, between the bar and the key row.
    const width = await page.$eval('#screen', (c) => c.getBoundingClientRect().width);
    assert.ok(width > 400, `the picture is ${width} px wide`);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
