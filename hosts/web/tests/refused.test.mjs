// Uploads that are no save, or hold values the game never writes, are
// refused with a German note, and the stored save stays as it was: after each, a reload resumes it and its download
// holds the same bytes. The save's record of the program that comes next
// is plain text, that program on its first line; a stale one from another game uploads and is passed
// over by the game, which goes into the saved week. A browser that refuses to store makes the save
// fail with the game's own message, never pass as saved.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { unzipSync, zipSync } from 'fflate';
import { start, open, waitFor, text, upload, writeSave, uploadSave, scratchDir, noteText, storageForThisWindowOnly } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { cashOn } from './play.mjs';
import { playDaysUntil } from './days.mjs';
import { pageDriver } from './harness.mjs';

const enc = (t) => new TextEncoder().encode(t);
const good = new Map([...fitStable({ cash: 77777 }), ['ABLAUF.DAT', enc('KORVEN3.QBC 0123456789abcdef\n')]]);
const entries = (save) => Object.fromEntries(save);
// A copy of a file with some of its bytes replaced.
function withBytes(bytes, at, text) {
  const copy = Uint8Array.from(bytes);
  copy.set(enc(text), at);
  return copy;
}

function damagedZip() {
  const zip = zipSync(entries(good), { level: 0 });
  zip[200] ^= 0xff;  // inside the stored SPIELER.DAT
  return zip;
}

const cases = [
  { label: 'a damaged zip', file: 'spielstand.zip', bytes: damagedZip, note: 'beschädigt' },
  { label: 'a cut-off zip', file: 'spielstand.zip', bytes: () => zipSync(entries(good), { level: 6 }).subarray(0, 300), note: 'beschädigt' },
  { label: 'a zip of something else', file: 'fotos.zip', bytes: () => zipSync({ 'urlaub.txt': new Uint8Array(10) }), note: 'urlaub.txt gehört nicht zu einem Spielstand' },
  { label: 'an incomplete save', file: 'halb.zip', bytes: () => zipSync({ 'SPIELER.DAT': good.get('SPIELER.DAT') }), note: 'Es fehlt PFERDE.DAT' },
  { label: 'a file of the wrong length', file: 'kurz.zip', bytes: () => zipSync({ ...entries(good), 'JOCKEY.DAT': new Uint8Array(12) }), note: 'JOCKEY.DAT hat nicht die Länge' },
  { label: 'a game file as the record', file: 'lang.zip', bytes: () => zipSync({ ...entries(good), 'ABLAUF.DAT': good.get('PFERDE.DAT') }), note: 'ABLAUF.DAT ist nicht der Ablauf' },
  { label: 'a record of two lines', file: 'zeilen.zip', bytes: () => zipSync({ ...entries(good), 'ABLAUF.DAT': enc('KORVEN2.QBC\n0123456789abcdef\n') }), note: 'ABLAUF.DAT ist nicht der Ablauf' },
  { label: 'a record of binary bytes', file: 'binaer.zip', bytes: () => zipSync({ ...entries(good), 'ABLAUF.DAT': new Uint8Array([0x4b, 0, 0xff, 10]) }), note: 'ABLAUF.DAT ist nicht der Ablauf' },
  { label: 'cash the game never writes', file: 'reich.zip', bytes: () => zipSync({ ...entries(good), 'SPIELER.DAT': withBytes(good.get('SPIELER.DAT'), 47, '9999999999') }), note: 'SPIELER.DAT: ' },
  { label: '99 horses', file: 'herde.zip', bytes: () => zipSync({ ...entries(good), 'SPIELER.DAT': withBytes(good.get('SPIELER.DAT'), 47 + 40, ' 99') }), note: 'SPIELER.DAT: ' },
  { label: 'no game in it', file: 'leer.zip', bytes: () => zipSync({ ...entries(good), 'SPIELER.DAT': new Uint8Array(235).fill(32) }), note: 'SPIELER.DAT enthält kein Spiel' },
];

test('bad uploads are refused and the save is kept', { timeout: 120000 }, async () => {
  const b = await start('refused');
  const dir = scratchDir('uploads');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    await uploadSave(page, 'refused', good);
    await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.');

    for (const c of cases) {
      const file = join(dir, c.file);
      writeFileSync(file, c.bytes());
      await upload(page, [file], false);
      await page.waitForFunction(() => document.getElementById('note').textContent.startsWith('Nicht geladen'), { timeout: 5000 });
      const note = await noteText(page);
      assert.ok(note.includes(c.note) && note.includes('Der bisherige Spielstand bleibt.'), `${c.label}: ${note}`);
    }

    await page.reload({ waitUntil: 'load' });
    assert.equal(cashOn(text(await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.'))), 77777);
    const cdp = await b.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
    await page.click('#download');
    let zip = null;
    for (let i = 0; i < 200 && !zip; ++i) {
      zip = readdirSync(dir).find((f) => f === 'korven-spielstand.zip');
      await new Promise((r) => setTimeout(r, 50));
    }
    const back = unzipSync(readFileSync(join(dir, zip)));
    for (const [name, bytes] of good) assert.deepEqual(Buffer.from(back[name]), Buffer.from(bytes), name);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('storage refused: the save fails with the game\'s message and the old save stays', { timeout: 120000 }, async () => {
  const b = await start('quota');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    await uploadSave(page, 'quota', good);
    await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.');

    // From now on every write is refused, as when the quota is used up.
    await page.evaluateOnNewDocument(() => {
      const open = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (names, mode, options) {
        if (mode === 'readwrite') throw new DOMException('Kein Platz', 'QuotaExceededError');
        return open.call(this, names, mode, options);
      };
    });
    await page.reload({ waitUntil: 'load' });
    const d = pageDriver(page);
    // The first turn is kept as soon as it is played: that save fails.
    const screen = await playDaysUntil(d, (s) => s.includes('Das Spiel konnte nicht gespeichert'));
    assert.ok(screen.includes('Noch einmal versuchen?'), screen);
    assert.ok((await noteText(page)).includes('der Spielstand ist nicht gespeichert'));

    const fresh = await b.newPage();
    await page.close();
    await open(fresh, b.url);
    assert.equal(cashOn(text(await waitFor(fresh, 'Noch 6 Tag(e) bis zum Rennen.'))), 77777, 'the week before, as stored');
  } finally {
    await b.close();
  }
});

test('a load that would replace a game under way asks first; a private window is told once', { timeout: 60000 }, async () => {
  const b = await start('ask');
  try {
    const page = await b.newPage();
    await storageForThisWindowOnly(page);
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    const temporary = 'der Spielstand geht verloren, wenn das Fenster geschlossen wird';
    await page.waitForFunction((t) => document.getElementById('note').textContent.includes(t), { timeout: 5000 }, temporary);
    await uploadSave(page, 'ask-first', good);
    assert.equal(cashOn(text(await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.'))), 77777);
    assert.ok(!(await noteText(page)).includes(temporary), 'said once');

    const other = writeSave('ask-other', fitStable({ cash: 5555 }));
    await upload(page, other.paths, false);
    await page.waitForSelector('#ask:not([hidden])', { timeout: 5000 });
    assert.ok((await page.$eval('#ask-text', (e) => e.textContent)).includes('ersetzt das Spiel'));
    await page.click('#ask-no');
    await page.waitForFunction(() => document.getElementById('note').textContent.startsWith('Nicht geladen'), { timeout: 5000 });
    await page.reload({ waitUntil: 'load' });
    assert.equal(cashOn(text(await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.'))), 77777, 'kept after "Abbrechen"');

    await upload(page, other.paths);  // answers "Laden"
    rmSync(other.dir, { recursive: true });
    assert.equal(cashOn(text(await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.'))), 5555);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
