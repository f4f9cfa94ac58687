// A save moves between the page and the terminal edition both ways: the
// page's download, unpacked into a folder, resumes in KORVEN1.EXE with the
// same cash; a week played there, zipped and loaded into the page, resumes
// in the page with the terminal's cash.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { unzipSync, zipSync } from 'fflate';
import { start, open, waitFor, text, pageDriver, upload, writeSave, scratchDir } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { playWeek, announce, cashOn } from './play.mjs';
import { startTerminal } from './tmux.mjs';

async function downloaded(dir) {
  const end = Date.now() + 10000;
  while (Date.now() < end) {
    const done = readdirSync(dir).filter((f) => f.endsWith('.zip'));
    if (done.length) return join(dir, done[0]);
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('no download');
}

test('a save goes from the page to the terminal edition and back', { timeout: 180000 }, async () => {
  const b = await start('transfer');
  const downloads = scratchDir('downloads');
  const terminalFolder = scratchDir('terminal');
  let terminal = null;
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    const save = writeSave('transfer', fitStable({ cash: 123456 }));
    await upload(page, save.paths);
    rmSync(save.dir, { recursive: true });

    // A week in the page, saved at its end.
    const d = pageDriver(page);
    const pageCash = await playWeek(d);
    await announce(d);
    const cdp = await b.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#download');
    const files = unzipSync(readFileSync(await downloaded(downloads)));
    assert.deepEqual(Object.keys(files).sort(), ['JOCKEY.DAT', 'PFERDE.DAT', 'SPIELER.DAT']);
    assert.equal(String.fromCharCode(files['SPIELER.DAT'][0]), 'N');

    // The terminal edition goes straight into the saved week.
    for (const [name, bytes] of Object.entries(files)) writeFileSync(join(terminalFolder, name), bytes);
    terminal = startTerminal(terminalFolder);
    let screen = await terminal.settled();
    assert.ok(screen.includes('Noch 6 Tag(e) bis zum Rennen.'), screen);
    assert.equal(cashOn(screen), pageCash);

    // Its own week and save, then the files go back into the page as a zip.
    const terminalCash = await playWeek(terminal);
    await announce(terminal);
    terminal.close();
    terminal = null;
    const back = {};
    for (const name of ['SPIELER.DAT', 'PFERDE.DAT', 'JOCKEY.DAT']) back[name] = readFileSync(join(terminalFolder, name));
    assert.ok(!existsSync(join(terminalFolder, 'RENNEN.DAT')));
    const zipFile = join(downloads, 'aus-dem-terminal.zip');
    writeFileSync(zipFile, zipSync(back, { level: 6 }));
    await upload(page, [zipFile]);
    screen = text(await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.'));
    assert.equal(cashOn(screen), terminalCash);
    assert.equal((await page.$eval('#note', (e) => e.textContent)), 'Der Spielstand wurde geladen.');
    assert.deepEqual(b.errors, []);
  } finally {
    if (terminal) terminal.close();
    await b.close();
    rmSync(downloads, { recursive: true, force: true });
    rmSync(terminalFolder, { recursive: true, force: true });
  }
});
