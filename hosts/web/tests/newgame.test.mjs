// The title and a new game for two players, the names typed with the key
// events of a German keyboard: the characters come from the keys' meaning,
// so ä, ö, ü, ß and the swapped y and z arrive as typed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { start, open, waitFor, text, press, pressUntil, toNamesScreen, typeGerman, settled } from './harness.mjs';

test('title, then a new game for two with German names', { timeout: 120000 }, async () => {
  const b = await start('newgame');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    const title = await waitFor(page, 'M A R V E N T A');
    assert.equal(title.rows.length, 25);
    assert.ok(title.rows.every((r) => Array.from(r).length === 80));
    assert.equal(title.rows[4], ' '.repeat(19) + '┌' + '─'.repeat(40) + '┐' + ' '.repeat(19));
    assert.equal(title.rows[10].slice(19, 44), '│││││     M A R V E N T A');
    assert.deepEqual([title.fg[4][19], title.bg[4][19]], [1, 0], 'the outer frame blue on black');
    assert.deepEqual([title.fg[0][0], title.bg[0][0]], [7, 1], 'the screen cleared blue');
    assert.equal(title.cursor.visible, false);

    // A function key stays the browser's: the title still waits for a key.
    await page.keyboard.press('F2');
    await new Promise((r) => setTimeout(r, 300));
    assert.ok(text(await settled(page)).includes('M A R V E N T A'));
    await pressUntil(page, 'Enter', 'wieder aufnehmen ?');
    await page.reload({ waitUntil: 'load' });
    await toNamesScreen(page, 2);
    let s = await settled(page);
    assert.deepEqual(s.cursor, { row: 10, col: 33, visible: true }, 'the cursor in the first field');
    // A typo put right with Backspace, which never leaves the page.
    await typeGerman(page, 'Jürgenx');
    await press(page, 'Backspace');
    await typeGerman(page, ' Weiß');
    s = await waitFor(page, (x) => x.rows[9].includes('<Jürgen Weiß >'));
    assert.deepEqual(s.cursor, { row: 10, col: 44, visible: true });
    // Keys the field has no use for change nothing: a character without a
    // code page 437 byte, two whose glyphs sit at Enter and Backspace, Page
    // Down, and Ctrl+A, which stays the browser's.
    await typeGerman(page, '€♪◘');
    await press(page, 'PageDown');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    s = await settled(page);
    assert.ok(s.rows[9].includes('<Jürgen Weiß >'), s.rows[9]);
    assert.deepEqual(s.cursor, { row: 10, col: 44, visible: true });
    await pressUntil(page, 'Enter', 'Wie soll Ihr Pferd');
    await typeGerman(page, 'Zyklop');
    await pressUntil(page, 'Enter', 'Name von Spieler  2');
    await typeGerman(page, 'Käthe');
    await pressUntil(page, 'Enter', (x) => x.rows[12].includes('Wie soll Ihr Pferd'));
    await typeGerman(page, 'Sturmgröße');
    s = await pressUntil(page, 'Enter', 'EINGABEN OKAY?');
    assert.ok(s.rows[9].includes('<Jürgen Weiß >'), s.rows[9]);
    assert.ok(s.rows[10].includes('<Zyklop '), s.rows[10]);
    assert.ok(s.rows[11].includes('<Käthe '), s.rows[11]);
    assert.ok(s.rows[12].includes('<Sturmgröße '), s.rows[12]);
    assert.equal(new URL(page.url()).pathname, '/', 'Backspace did not go back');

    s = await pressUntil(page, 'Enter', 'Noch 6 Tag(e) bis zum Rennen.');
    // Names are kept with their letters a-z as capitals.
    assert.ok(text(s).includes('JüRGEN WEIß'), text(s));
    assert.ok(text(s).includes('ZYKLOP'), text(s));
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
