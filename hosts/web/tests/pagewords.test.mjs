// The page's own texts follow the toolbar's "Deutsch | English" at once:
// the tools, the labels a screen reader speaks, <html lang>, a note that
// stands, the question before a load, an upload's reasons (the game's
// module words them in the page's language, the save check's included) and
// the failure box; German comes back exactly as it was.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { zipSync } from 'fflate';
import { start, open, waitFor, press, upload, writeSave, scratchDir, noteText, storageForThisWindowOnly } from './harness.mjs';
import { fitStable } from './fixture.mjs';

const PAGE = {
  de: {
    lang: 'de',
    text: { menu: '\u2630 Menü', fullscreen: 'Vollbild', download: 'Spielstand herunterladen', load: 'Spielstand laden', handbook: 'Anleitung', manual: 'Manual (English)', reload: 'Neu laden', 'ask-no': 'Abbrechen' },
    label: { screen: 'Spielbildschirm', touchkeys: 'Tasten', rows: 'Bildschirm', typing: 'Eingabe' },
    handbooks: ['handbook', 'manual'],
    temporary: 'Dieses Fenster speichert nur vorübergehend (privates Fenster?): der Spielstand geht verloren, wenn das Fenster geschlossen wird.',
  },
  en: {
    lang: 'en',
    text: { menu: '\u2630 Menu', fullscreen: 'Full screen', download: 'Download save', load: 'Load save', handbook: 'Anleitung', manual: 'Manual (English)', reload: 'Reload', 'ask-no': 'Cancel' },
    label: { screen: 'Game screen', touchkeys: 'Keys', rows: 'Screen', typing: 'Input' },
    handbooks: ['manual', 'handbook'],
    temporary: 'This window stores only temporarily (a private window?): the save is lost when the window is closed.',
  },
};

// What the page says of itself, in the form of PAGE's entries.
const pageWords = (page) =>
  page.evaluate((ids) => {
    const $ = (id) => document.getElementById(id);
    return {
      lang: document.documentElement.lang,
      text: Object.fromEntries(ids.text.map((id) => [id, $(id).textContent])),
      label: Object.fromEntries(ids.label.map((id) => [id, $(id).getAttribute('aria-label')])),
      handbooks: Array.from(document.querySelectorAll('#handbook, #manual'), (e) => e.id),
    };
  }, { text: Object.keys(PAGE.de.text), label: Object.keys(PAGE.de.label) });

async function showsLanguage(page, l) {
  const { temporary, ...expected } = PAGE[l];
  assert.deepEqual(await pageWords(page), expected);
  assert.equal(await noteText(page), temporary, 'the standing note is worded again');
}

const good = fitStable();
const entries = Object.fromEntries(good);
const horses99 = Uint8Array.from(good.get('SPIELER.DAT'));
horses99.set(new TextEncoder().encode(' 99'), 47 + 40);

const refusals = [
  { file: 'kaputt.zip', bytes: () => zipSync(entries).subarray(0, 300), note: 'Not loaded: The zip file kaputt.zip is damaged or not a zip file. The current save is kept.' },
  { file: 'fotos.zip', bytes: () => zipSync({ 'urlaub.txt': new Uint8Array(10) }), note: 'Not loaded: The file urlaub.txt is not part of a save. The current save is kept.' },
  { file: 'halb.zip', bytes: () => zipSync({ 'SPIELER.DAT': good.get('SPIELER.DAT') }), note: 'Not loaded: The save lacks PFERDE.DAT. The current save is kept.' },
  { file: 'herde.zip', bytes: () => zipSync({ ...entries, 'SPIELER.DAT': horses99 }), note: 'Not loaded: SPIELER.DAT: Player 1: number of horses is 99, not 0 to 10. The current save is kept.' },
  { language: 'de', file: 'fotos.zip', bytes: () => zipSync({ 'urlaub.txt': new Uint8Array(10) }), note: 'Nicht geladen: Die Datei urlaub.txt gehört nicht zu einem Spielstand. Der bisherige Spielstand bleibt.' },
];

test("the page's texts in English and back in German, an upload's reasons and the question before a load in English", { timeout: 90000 }, async () => {
  const b = await start('pagewords');
  const dir = scratchDir('pagewords');
  const save = writeSave('pagewords', good);
  try {
    const page = await b.newPage();
    await storageForThisWindowOnly(page);
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    await page.waitForFunction((t) => document.getElementById('note').textContent === t, { timeout: 5000 }, PAGE.de.temporary);
    await showsLanguage(page, 'de');
    // At once, while the game still waits at its title.
    await page.click('#lang-en');
    await showsLanguage(page, 'en');
    await page.click('#lang-de');
    await showsLanguage(page, 'de');

    for (const r of refusals) {
      await page.click('#lang-' + (r.language || 'en'));
      const file = join(dir, r.file);
      writeFileSync(file, r.bytes());
      await upload(page, [file], false);
      await page.waitForFunction((t) => document.getElementById('note').textContent === t, { timeout: 5000 }, r.note)
        .catch(async () => assert.fail(`${r.file}: ${await noteText(page)}`));
    }

    // A game under way: the load asks first, in English, and switches with
    // the toolbar while it asks.
    await page.click('#lang-en');
    await press(page, 'Enter');
    await upload(page, save.paths, false);
    await page.waitForSelector('#ask:not([hidden])', { timeout: 5000 });
    const asked = () => page.evaluate(() => ['ask-text', 'ask-yes', 'ask-no'].map((id) => document.getElementById(id).textContent));
    assert.deepEqual(await asked(), ['The loaded save replaces the game running here. Load it now?', 'Load', 'Cancel']);
    await page.click('#lang-de');
    assert.deepEqual(await asked(), ['Der geladene Spielstand ersetzt das Spiel, das hier läuft. Jetzt laden?', 'Laden', 'Abbrechen']);
    await page.click('#lang-en');
    await page.click('#ask-no');
    await page.waitForFunction(() => document.getElementById('note').textContent === 'Not loaded. The current save is kept.', { timeout: 5000 });
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
    for (const d of [dir, save.dir]) rmSync(d, { recursive: true, force: true });
  }
});

// The failure box in the language kept from the last visit: the page's own
// words when its files cannot load, the module's when the font it gets is
// damaged (told the language before the game starts).
test('the failure box in English', { timeout: 60000 }, async () => {
  const b = await start('failure');
  try {
    const cases = [
      { font: (r) => r.abort(), text: 'The page could not be loaded completely. Please reload.', german: 'Die Seite konnte nicht vollständig geladen werden. Bitte neu laden.' },
      { font: (r) => r.respond({ status: 200, contentType: 'application/octet-stream', body: 'kaputt' }), text: "The game's font is missing or damaged." },
    ];
    for (const c of cases) {
      const page = await b.newPage();
      await page.evaluateOnNewDocument(() => localStorage.setItem('korven-sprache', 'en'));
      await page.setBypassServiceWorker(true);
      await page.setRequestInterception(true);
      page.on('request', (r) => (new URL(r.url()).pathname.endsWith('/font.psf') ? c.font(r) : r.continue()));
      await open(page, b.url);
      await page.waitForSelector('#failure:not([hidden])', { timeout: 10000 });
      const failure = () => page.evaluate(() => ['failure-text', 'reload'].map((id) => document.getElementById(id).textContent));
      assert.deepEqual(await failure(), [c.text, 'Reload']);
      if (c.german) {
        await page.click('#lang-de');
        assert.deepEqual(await failure(), [c.german, 'Neu laden']);
      }
      await page.close();
    }
  } finally {
    await b.close();
  }
});
