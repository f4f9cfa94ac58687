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
import { deflateRawSync, constants as zlibConstants } from 'node:zlib';
import { unzipSync, zipSync } from 'fflate';
import { start, open, waitFor, screen, text, upload, writeSave, uploadSave, scratchDir, noteText, storageForThisWindowOnly } from './harness.mjs';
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

// A zip written by hand, so that an entry can be a deflate stream that
// unpacks to far more than it takes: `entries` name -> { data, size,
// method, crc } (method 8 deflated, 0 stored).
function handmadeZip(entries) {
  const parts = [];
  const directory = [];
  let at = 0;
  for (const [name, { data, size, method, crc }] of Object.entries(entries)) {
    const n = enc(name);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(method, 8);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(data.length, 18);
    local.writeUInt32LE(size, 22);
    local.writeUInt16LE(n.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(method, 10);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(data.length, 20);
    central.writeUInt32LE(size, 24);
    central.writeUInt16LE(n.length, 28);
    central.writeUInt32LE(at, 42);
    parts.push(local, n, data);
    directory.push(central, n);
    at += 30 + n.length + data.length;
  }
  const dirBytes = Buffer.concat(directory);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(directory.length / 2, 8);
  end.writeUInt16LE(directory.length / 2, 10);
  end.writeUInt32LE(dirBytes.length, 12);
  end.writeUInt32LE(at, 16);
  return Buffer.concat([...parts, dirBytes, end]);
}

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return (c ^ 0xffffffff) >>> 0;
}

// Deflate blocks of `megabytes` MB of zeros: a flushed block of one MB
// repeated (it refers to nothing before it), then an empty last block;
// with the CRC-32 of that many zero bytes, so that it unpacks as sound.
const zeroCrc = { 400: 0x432befad, 800: 0xb2943246, 1100: 0xe7af0fc0 };
function zeros(megabytes) {
  const block = deflateRawSync(Buffer.alloc(1 << 20), { level: 9, finishFlush: zlibConstants.Z_FULL_FLUSH });
  const data = Buffer.concat([...Array(megabytes).fill(block), Buffer.from([3, 0])]);
  return { data, size: megabytes * (1 << 20), method: 8, crc: zeroCrc[megabytes] };
}
const stored = (bytes) => ({ data: Buffer.from(bytes), size: bytes.length, method: 0, crc: crc32(bytes) });

test('a zip bomb or an oversized file is refused from the zip\'s directory at once, and the game plays on', { timeout: 120000 }, async () => {
  const b = await start('bomb');
  const dir = scratchDir('bomb');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    await uploadSave(page, 'bomb', good);
    await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.');
    const save = Object.fromEntries([...good].map(([name, bytes]) => [name, stored(bytes)]));
    const cases = [
      { label: 'WETTE.DAT of 1.1 GB', file: 'bombe.zip', bytes: handmadeZip({ ...save, 'RENNEN.DAT': stored(new Uint8Array(1000)), 'WETTE.DAT': zeros(1100) }), note: 'WETTE.DAT hat nicht die Länge' },
      { label: 'WETTE.DAT of 1.1 GB that its directory calls 10 bytes', file: 'luege.zip', bytes: handmadeZip({ ...save, 'RENNEN.DAT': stored(new Uint8Array(1000)), 'WETTE.DAT': { ...zeros(1100), size: 10 } }), note: 'WETTE.DAT hat nicht die Länge' },
      { label: 'a film of 400 MB', file: 'film.zip', bytes: handmadeZip({ ...save, 'film.mp4': zeros(400) }), note: 'film.mp4 gehört nicht zu einem Spielstand' },
      { label: 'a record of 800 MB', file: 'ablauf.zip', bytes: handmadeZip({ ...save, 'ABLAUF.DAT': zeros(800) }), note: 'ABLAUF.DAT ist nicht der Ablauf' },
      { label: 'a plain file of 20 MB', file: 'PFERDE.DAT', bytes: Buffer.alloc(20 << 20, 32), note: 'PFERDE.DAT hat nicht die Länge' },
    ];
    for (const c of cases) {
      const file = join(dir, c.file);
      writeFileSync(file, c.bytes);
      await page.evaluate(() => (document.getElementById('note').textContent = ''));
      const began = Date.now();
      await upload(page, [file], false);
      await page.waitForFunction(() => document.getElementById('note').textContent.startsWith('Nicht geladen'), { timeout: 20000 });
      const took = Date.now() - began;
      const note = await noteText(page);
      assert.ok(note.includes(c.note), `${c.label}: ${note}`);
      // Within a second on a player's machine; the tests run side by side.
      assert.ok(took < 2000, `${c.label}: refused after ${took} ms`);
    }
    // Keys still reach the game: the menu's highlight moves.
    const before = JSON.stringify(await screen(page));
    await page.keyboard.press('ArrowDown');
    await waitFor(page, (s) => JSON.stringify(s) !== before, 5000);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
