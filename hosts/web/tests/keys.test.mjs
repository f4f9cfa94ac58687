// Browser keys stay the browser's: F1 to F12 never answer the main menu, a
// held key answers once (only the cursor keys, Backspace and Del repeat),
// and Ctrl or Alt with a cursor key is no plain cursor key to a menu.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, waitFor, text, settled, uploadSave, pressUntil } from './harness.mjs';
import { fitStable } from './fixture.mjs';

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

test('function keys and held keys in the main menu, Ctrl and Alt in a menu', { timeout: 60000 }, async () => {
  const b = await start('keys');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    // The resume question: JA highlighted; Ctrl and Alt with Right leave it.
    const selected = (x) => {
      const r = x.rows.findIndex((row) => row.includes('JA        NEIN'));
      return x.bg[r][x.rows[r].indexOf('JA')];
    };
    let s = await pressUntil(page, 'Enter', 'wieder aufnehmen ?');
    const ja = selected(s);
    for (const modifier of ['Control', 'Alt']) {
      await page.keyboard.down(modifier);
      await page.keyboard.press('ArrowRight');
      await page.keyboard.up(modifier);
    }
    await pause(300);
    assert.equal(selected(await settled(page)), ja, 'Ctrl and Alt with Right do not move the menu');
    await page.keyboard.press('ArrowRight');
    await waitFor(page, (x) => selected(x) !== ja);

    await uploadSave(page, 'keys', fitStable());
    const menu = text(await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.'));
    for (const key of ['F1', 'F2', 'F5', 'F11', 'F12']) {
      const cdp = await page.createCDPSession();
      // Sent straight to the page, so that the browser itself does not reload.
      await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key, code: key, windowsVirtualKeyCode: 111 + Number(key.slice(1)) });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code: key, windowsVirtualKeyCode: 111 + Number(key.slice(1)) });
      await cdp.detach();
    }
    await pause(300);
    assert.equal(text(await settled(page)), menu, 'no function key answers the main menu');

    // A held "0": the first keydown ends the day, its repeats do nothing.
    const cdp = await page.createCDPSession();
    const zero = { key: '0', code: 'Digit0', text: '0', windowsVirtualKeyCode: 48 };
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...zero });
    s = await waitFor(page, (x) => text(x) !== menu);
    const after = text(await settled(page));
    for (let i = 0; i < 5; ++i) await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...zero, autoRepeat: true });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: '0', code: 'Digit0', windowsVirtualKeyCode: 48 });
    await pause(400);
    assert.equal(text(await settled(page)), after, 'the repeats of the held key answer nothing');
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
