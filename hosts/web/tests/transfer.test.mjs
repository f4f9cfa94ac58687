// A save moves between the page and the terminal edition both ways, with
// the record of the program that comes next: the page's downloads at the
// race entry and on race day, unpacked into folders, take up the race day
// (after the title) and the race entry in KORVEN1.EXE; the terminal's race entry saves, and
// its folder, all six files zipped and loaded into the page, takes up the
// race day in the page, which ends it with the cash of the page's week.
// A save stopped halfway in the page's store downloads as the game makes
// of it at its next start.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { unzipSync, zipSync } from 'fflate';
import { start, open, waitFor, text, pageDriver, pressUntil as pressPageUntil, upload, uploadSave, scratchDir } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { playWeek, announce, enterRace, bet, race, resultAndSettlement, cashAfterRace, cashOn, pressUntil } from './play.mjs';
import { startTerminal } from './tmux.mjs';

const record = (files) => new TextDecoder().decode(files['ABLAUF.DAT']);

// The stored save as the page downloads it, unpacked: a function of a
// label, each download in a folder of its own below `scratch`.
function downloader(b, page, scratch) {
  let cdp = null;
  return async (label) => {
    const dir = join(scratch, label);
    mkdirSync(dir);
    cdp = cdp || (await b.browser.target().createCDPSession());
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
    await page.click('#download');
    // The file's name can stand before all its bytes are written: it is
    // read once it unpacks.
    const end = Date.now() + 10000;
    for (;;) {
      if (readdirSync(dir).includes('korven-spielstand.zip')) {
        try {
          return unzipSync(readFileSync(join(dir, 'korven-spielstand.zip')));
        } catch (e) {
          if (Date.now() >= end) throw e;
        }
      }
      assert.ok(Date.now() < end, 'no download');
      await new Promise((r) => setTimeout(r, 50));
    }
  };
}

test('a save goes from the page to the terminal edition and back, the race taken up on both sides', { timeout: 180000 }, async () => {
  const b = await start('transfer');
  const scratch = scratchDir('transfer');
  let terminal = null;
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    await uploadSave(page, 'transfer', fitStable({ cash: 123456 }));

    const download = downloader(b, page, scratch);
    const unpack = (label, files) => {
      const dir = join(scratch, label);
      mkdirSync(dir);
      for (const [name, bytes] of Object.entries(files)) writeFileSync(join(dir, name), bytes);
      return dir;
    };

    // A week in the page, saved by the announcement, then the race entry,
    // saved with the field: a download after each.
    const d = pageDriver(page);
    const pageCash = await playWeek(d);
    await announce(d);
    const atEntry = await download('at-entry');
    assert.deepEqual(Object.keys(atEntry).sort(), ['ABLAUF.DAT', 'JOCKEY.DAT', 'PFERDE.DAT', 'SPIELER.DAT']);
    assert.match(record(atEntry), /^KORVEN2\.QBC [0-9a-f]{16}\nZUFALL [0-9a-f]{16}\n$/);
    const ran = await enterRace(d);
    assert.ok(ran, 'the horse runs');
    const onRaceDay = await download('on-race-day');
    const sixFiles = ['ABLAUF.DAT', 'JOCKEY.DAT', 'PFERDE.DAT', 'RENNEN.DAT', 'SPIELER.DAT', 'WETTE.DAT'];
    assert.deepEqual(Object.keys(onRaceDay).sort(), sixFiles);
    assert.match(record(onRaceDay), /^KORVEN3\.QBC [0-9a-f]{16}\nZUFALL [0-9a-f]{16}\n$/);

    // The terminal edition takes up the race day after its title: the
    // odds, the bets.
    terminal = startTerminal(unpack('terminal-race-day', onRaceDay));
    let screen = await terminal.settled();
    assert.ok(screen.includes('M A R V E N T A'), screen);
    await pressUntil(terminal, 'Space', 'wieder aufnehmen');
    screen = await pressUntil(terminal, 'Enter', 'Welche Wettform möchten Sie');
    assert.ok(screen.includes('W E T T Q U O T E N'), screen);
    terminal.close();
    terminal = null;

    // And the race entry, which it plays and saves there.
    const terminalFolder = unpack('terminal-entry', atEntry);
    terminal = startTerminal(terminalFolder);
    screen = await terminal.settled();
    assert.ok(screen.includes('Bitte wählen Sie Ihr Pferd'), screen);
    assert.equal(await enterRace(terminal), ran);
    terminal.close();
    terminal = null;

    // The terminal's folder as it is, back into the page as a zip: the page
    // takes up the race day and ends it with the page's week's cash.
    assert.deepEqual(readdirSync(terminalFolder).filter((n) => n !== 'TASTEN.DAT').sort(), sixFiles);
    const back = {};
    for (const name of sixFiles) back[name] = readFileSync(join(terminalFolder, name));
    assert.match(new TextDecoder().decode(back['ABLAUF.DAT']), /^KORVEN3\.QBC [0-9a-f]{16}\nZUFALL [0-9a-f]{16}\n$/);
    const zipFile = join(scratch, 'aus-dem-terminal.zip');
    writeFileSync(zipFile, zipSync(back, { level: 6 }));
    await upload(page, [zipFile]);
    await waitFor(page, 'M A R V E N T A');
    assert.equal(await page.$eval('#note', (e) => e.textContent), 'Der Spielstand wurde geladen.');
    await pressPageUntil(page, 'Space', 'wieder aufnehmen');
    screen = text(await pressPageUntil(page, 'Enter', 'Welche Wettform möchten Sie'));
    assert.ok(screen.includes('W E T T Q U O T E N'), screen);
    await bet(d);
    await race(d);
    const cash = cashAfterRace(pageCash, await resultAndSettlement(d, ran));
    screen = await pressUntil(d, 'n', 'Noch 6 Tag(e) bis zum Rennen.');
    assert.equal(cashOn(screen), cash);
    assert.deepEqual(b.errors, []);
  } finally {
    if (terminal) terminal.close();
    await b.close();
    rmSync(scratch, { recursive: true, force: true });
  }
});

// The page's store, read and written behind the game's back, as a save
// that was stopped halfway leaves it.
const readStore = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('korven', 1);
        request.onerror = reject;
        request.onsuccess = () => {
          const store = request.result.transaction('files', 'readonly').objectStore('files');
          const keys = store.getAllKeys();
          const values = store.getAll();
          values.onsuccess = () => resolve(keys.result.map((k, i) => [k, Array.from(values.result[i])]));
        };
      }),
  );
const writeStore = (page, files) =>
  page.evaluate(
    (files) =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('korven', 1);
        request.onerror = reject;
        request.onsuccess = () => {
          const transaction = request.result.transaction('files', 'readwrite');
          const store = transaction.objectStore('files');
          store.clear();
          for (const [name, bytes] of files) store.put(new Uint8Array(bytes), name);
          transaction.oncomplete = resolve;
          transaction.onerror = reject;
        };
      }),
    files,
  );

test('a save stopped halfway downloads as the game finishes or drops it, the record with the others', { timeout: 120000 }, async () => {
  const b = await start('halfway');
  const scratch = scratchDir('halfway');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    await uploadSave(page, 'halfway', fitStable({ cash: 4242 }));
    const d = pageDriver(page);
    await playWeek(d);
    await announce(d);
    // The announcement's save with its record, and an older one beside it.
    const announced = new Map(await readStore(page));
    assert.deepEqual([...announced.keys()].sort(), ['ABLAUF.DAT', 'JOCKEY.DAT', 'PFERDE.DAT', 'SPIELER.DAT', 'TASTEN.DAT']);
    const older = [...fitStable({ cash: 777 })].map(([n, bytes]) => [n, Array.from(bytes)]);
    older.push(['ABLAUF.DAT', Array.from(new TextEncoder().encode('KORVEN1.EXE 0123456789abcdef\n'))]);
    const halfway = [...older, ...[...announced].map(([n, bytes]) => [n + '.NEU', bytes])];
    const marker = ['SPEICHER.MRK', Array.from(new TextEncoder().encode([...announced.keys()].join('\n') + '\n'))];
    const download = downloader(b, page, scratch);

    // Without its marker the new save is dropped: the older one, its week.
    await writeStore(page, halfway);
    const dropped = await download('dropped');
    assert.deepEqual(Object.entries(dropped).sort(), older.map(([n, bytes]) => [n, Uint8Array.from(bytes)]).sort());
    await page.reload({ waitUntil: 'load' });
    assert.equal(cashOn(text(await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.'))), 777);

    // With it the new save is finished, its record included: the race entry.
    await writeStore(page, [...halfway, marker]);
    const finished = await download('finished');
    // The journal of keys stays with the page; a download holds the save.
    const saved = [...announced].filter(([n]) => n !== 'TASTEN.DAT');
    assert.deepEqual(Object.entries(finished).sort(), saved.map(([n, bytes]) => [n, Uint8Array.from(bytes)]).sort());
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'Bitte wählen Sie Ihr Pferd');
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
    rmSync(scratch, { recursive: true, force: true });
  }
});
