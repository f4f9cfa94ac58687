// A screen reader can play: beside the picture the page keeps the screen
// as text in Chromium's accessibility tree. Each panel is a region of its
// own in reading order, titles spaced out letter by letter are words, a
// menu's highlighted item is told as it moves, the question and its keys
// are said once in a live region, and the race is told as each starter's
// lane and steps to the finish. One screen is listened to with espeak-ng.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { rmSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { start, open, waitFor, press, pressUntil, toNamesScreen, uploadSave, pageDriver, scratchDir, text } from './harness.mjs';
import { fitStable } from './fixture.mjs';
import { playWeek, announce, race, pressUntil as pressScreenUntil } from './play.mjs';

function names(node, out = []) {
  if (node.name) out.push(node.name);
  for (const child of node.children || []) names(child, out);
  return out;
}
const snapshot = (page) => page.accessibility.snapshot({ interestingOnly: false });
const tree = async (page) => names(await snapshot(page)).join('\n');

// The texts read inside a node, each once.
function texts(node, out = []) {
  if (node.role === 'StaticText') out.push(node.name);
  for (const child of node.children || []) texts(child, out);
  return out;
}

// The regions of the screen's text, each with the lines read in it.
function regions(node, out = []) {
  if (node.role === 'region') {
    out.push({ name: node.name, lines: texts(node) });
    return out;
  }
  for (const child of node.children || []) regions(child, out);
  return out;
}
const screenRegions = async (page) => regions(await snapshot(page));
function find(node, test) {
  if (test(node)) return node;
  for (const child of node.children || []) {
    const found = find(child, test);
    if (found) return found;
  }
  return null;
}
const live = (page) => page.$eval('#live', (e) => e.textContent);
// The highlighted item as the tree holds it.
const chosen = async (page) => {
  const node = find(await snapshot(page), (n) => n.role === 'status' && n.name === 'Auswahl');
  return node ? texts(node).join(' ') : null;
};

test('the title, the resume question and its highlight, and the cursor in the accessibility tree', { timeout: 60000 }, async () => {
  const b = await start('reader');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    let seen = await tree(page);
    assert.ok(seen.includes('MARVENTA') && seen.includes('Version 1.2'), seen);
    assert.ok(!seen.includes('M A R V E N T A'), 'the title is read as a word');
    assert.ok(!seen.includes('wieder aufnehmen'), 'frames are left out and nothing of the next screen is there');
    assert.ok(!/[\u2500-\u257f]/.test(seen), 'no frame characters read out');

    await pressUntil(page, 'Enter', 'wieder aufnehmen ?');
    seen = await tree(page);
    assert.ok(seen.includes('wieder aufnehmen ?') && seen.includes('JA NEIN'), seen);
    const said = await live(page);
    assert.equal(await page.$eval('#live', (e) => e.getAttribute('aria-live')), 'polite');
    assert.ok(said.includes('Möchten Sie ein gespeichertes Spiel') && !said.includes('MARVENTA'), said);
    assert.ok(said.endsWith('Wählen mit Pfeil links und rechts, Eingabe nimmt die Wahl.'), said);
    assert.equal(await chosen(page), 'JA');

    // The highlight moves: the tree tells it, the question is not said again.
    await press(page, 'ArrowRight');
    await page.waitForFunction(() => document.getElementById('choice').textContent === 'NEIN', { timeout: 5000 });
    assert.equal(await chosen(page), 'NEIN');
    assert.equal(await live(page), said);
    await press(page, 'ArrowLeft');
    await page.waitForFunction(() => document.getElementById('choice').textContent === 'JA', { timeout: 5000 });

    await page.reload({ waitUntil: 'load' });
    await toNamesScreen(page, 1);
    const marked = await page.$$eval('#rows [aria-current="true"]', (rows) => rows.map((r) => r.textContent));
    assert.equal(marked.length, 1);
    assert.ok(marked[0].includes('Name von Spieler 1'), marked[0]);
    assert.ok((await live(page)).endsWith('Namen tippen, Eingabe schließt ab.'));
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

// How long espeak-ng takes to say a text, in seconds, from the WAV it
// writes (16-bit mono at 22050 Hz after a 44-byte header).
function spokenSeconds(dir, label, words) {
  const wav = join(dir, label + '.wav');
  try {
    execFileSync('espeak-ng', ['-v', 'de', '-w', wav, words]);
  } catch (e) {
    throw new Error('espeak-ng is missing (Debian package espeak-ng; the set-up installs it): ' + e.message);
  }
  return (statSync(wav).size - 44) / (22050 * 2);
}

test('a week, the race entry, a bet and the race through the accessibility tree, one panel listened to', { timeout: 180000 }, async () => {
  const b = await start('reader-week');
  const dir = scratchDir('reader-speech');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    await uploadSave(page, 'reader-week', fitStable({ cash: 123456 }));
    await waitFor(page, 'Noch 6 Tag(e) bis zum Rennen.');

    // The status screen: six panels, read left before right, top before
    // bottom, none run into its neighbour.
    const status = await screenRegions(page);
    assert.deepEqual(status.map((r) => r.name), [
      'ANNA', 'Noch 6 Tag(e) bis zum Rennen.', 'BARVERMÖGEN 123,456', 'PFERD EIN WE FORM KRA KON ST SP EN GES WEI',
      'BITTE WÄHLEN', '(1) TRAINING (5) STALLUNG',
    ]);
    assert.deepEqual(status[2].lines.slice(0, 4), ['BARVERMÖGEN 123,456', 'TRAININGSGELÄNDE 2', 'STALLUNGEN 2', 'TRAINER 10']);
    assert.deepEqual(status[3].lines, ['PFERD EIN WE FORM KRA KON ST SP EN GES WEI', 'BLITZ 0I 40I 8 I 90I 80I 5I 5I 5I 99I 0']);
    assert.ok((await live(page)).endsWith('Tasten: 0, 1, 2, 3, 4, 5, 6, 7 oder Eingabe.'));

    // Listened to: the property panel is said in a plausible time.
    const panel = status[2].lines.join('. ');
    const seconds = spokenSeconds(dir, 'panel', panel);
    assert.ok(seconds > 3 && seconds < 30, `the panel took ${seconds} s: ${panel}`);

    // The day's charge: its spaced title is read as a word, and said in
    // far less time than its letters one by one.
    const d = pageDriver(page);
    const spaced = /│ *((?:[A-ZÄÖÜ] ){3,}[A-ZÄÖÜ]) *│/;
    await playWeek(d, (s) => spaced.test(s));
    const charge = spaced.exec(text(await waitFor(page, (s) => spaced.test(text(s)))))[1];
    const word = charge.replace(/ /g, '');
    const all = await tree(page);
    assert.ok(all.includes(word) && !all.includes(charge), `${word} in\n${all}`);
    assert.ok(spokenSeconds(dir, 'word', word) < spokenSeconds(dir, 'letters', charge) / 2, 'the title is said as a word');

    // The race entry's horse picker, the bet form and the race.
    await playWeek(d);
    await announce(d);
    assert.equal(await chosen(page), 'BLITZ');
    await pressScreenUntil(d, 'Enter', 'Bitte wählen Sie den Jockey');
    await pressScreenUntil(d, 'Enter', 'Welche Wettform möchten Sie');
    assert.equal(await chosen(page), 'SIEG');
    await press(page, 'ArrowDown');
    await page.waitForFunction(() => document.getElementById('choice').textContent === 'PLATZ', { timeout: 5000 });
    await press(page, 'ArrowUp');
    await page.waitForFunction(() => document.getElementById('choice').textContent === 'SIEG', { timeout: 5000 });
    await pressScreenUntil(d, 'Enter', 'Auf welches Pferd setzen Sie?');
    await pressScreenUntil(d, 'Enter', 'riskieren (in TDM)? ->');
    assert.ok((await live(page)).endsWith('Betrag tippen, Eingabe schließt ab.'));
    await d.press('1');
    await pressScreenUntil(d, 'Enter', 'PFERD      K KR KO ST SP EN');

    // The start grid: A, B, C in front in lanes 1, 2, 3, then D, E, F;
    // lane 1 from the front row is 71 steps, each lane further out 8 more
    // (two for each of the four corners), each row further back one more.
    const track = async () => (await screenRegions(page)).find((r) => r.name === 'Rennbahn');
    const grid = await track();
    const horses = (await screenRegions(page)).find((r) => r.name.startsWith('PFERD K KR')).lines.slice(1);
    const letters = horses.map((l) => / ([A-H]) /.exec(l)[1]);
    const expected = { A: [1, 71], B: [2, 79], C: [3, 87], D: [1, 72], E: [2, 80], F: [3, 88], G: [1, 73], H: [2, 81] };
    assert.equal(grid.lines.length, letters.length);
    for (const line of grid.lines) {
      const [, letter, lane, steps] = /^([A-H]) .*: Bahn (\d), noch (\d+) Schritte bis zum Ziel$/.exec(line);
      assert.deepEqual([Number(lane), Number(steps)], expected[letter], line);
    }
    const stepsOf = (lines) => lines.reduce((sum, l) => sum + Number(/noch (\d+) Schritte/.exec(l)?.[1] || 0), 0);
    // After the first moves every starter is told again, nearer.
    await page.evaluate(() => {
      window.said = [];
      const live = document.getElementById('live');
      new MutationObserver(() => window.said.push(live.textContent)).observe(live, { childList: true, characterData: true, subtree: true });
    });
    await race(d, 3);
    const later = await track();
    assert.equal(later.lines.length, letters.length);
    assert.ok(stepsOf(later.lines) < stepsOf(grid.lines), later.lines.join('\n'));
    const said = (await page.evaluate(() => window.said)).join('\n');
    for (const line of later.lines) assert.ok(said.includes(line), `${line} not said in\n${said}`);
    const whole = await tree(page);
    assert.ok(!whole.split('\n').some((l) => /^[A-H](?: [A-H])+$/.test(l.trim())), `no letters of the track read as they stand:\n${whole}`);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
