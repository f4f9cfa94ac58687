// Two and four players on their own pages play a whole week, the race
// entry, each his bet and the race, in which each steers his own horse:
// ANNA at her desk with the keyboard, BERND on a phone by taps. Every key goes to the
// page whose question it is, and after every key both pages show the same
// screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { phone, press, screen, settled, tapDriver, text, waitFor } from '../../web/tests/harness.mjs';
import { playWeek, announce, pressUntil, race } from '../../web/tests/play.mjs';
import { browser, fitStables, newGameLink, startServer } from './seats.mjs';

// The play steps' driver over several seats: a key goes to the seat whose
// question it is (the host's page for the host's and anyone's), and the
// screen is the one every page shows.
function seatsDriver(seats) {
  const samePictures = async () => {
    const end = Date.now() + 5000;
    for (;;) {
      const shown = await Promise.all(seats.map(async (s) => (await settled(s.page)).rows.join('\n')));
      if (shown.every((t) => t === shown[0])) return shown[0];
      if (Date.now() > end) assert.fail('the pages differ:\n' + shown.join('\n----\n'));
      await new Promise((r) => setTimeout(r, 20));
    }
  };
  const asked = { total: seats.map(() => 0) };
  return {
    asked,
    settled: samePictures,
    press: async (key) => {
      const s = await settled(seats[0].page);
      const seat = s.whose > 0 ? s.whose - 1 : 0;
      if (s.whose > 0) ++asked.total[seat];
      await seats[seat].press(key);
    },
  };
}

const atBetForm = (s) => s.includes('Welche Wettform möchten Sie');
// WEITER highlighted in the horse menu (the menu's selected colours).
const onWeiter = (s) => {
  const row = s.rows.findIndex((r) => r.includes('WEITER'));
  return row >= 0 && s.bg[row][s.rows[row].indexOf('WEITER')] !== 0;
};
async function enterEach(d, pages) {
  const end = Date.now() + 30000;
  let pass = false;
  for (;;) {
    assert.ok(Date.now() < end, 'the entry takes too long');
    const s = await d.settled();
    if (atBetForm(s)) return;
    const changed = (t) => t !== s;
    if (s.includes('Bitte wählen Sie den Jockey')) await pressUntil(d, 'Enter', changed);
    else if (s.includes('nen nicht fit genug.')) {
      await pressUntil(d, 'Space', changed);
      pass = true;
    } else if (s.includes('Bitte wählen Sie Ihr Pferd') && pass) {
      await d.press('ArrowDown');
      await waitFor(pages[0], onWeiter);
      await pressUntil(d, 'Enter', changed);
      pass = false;
    } else if (s.includes('Bitte wählen Sie Ihr Pferd')) await pressUntil(d, 'Enter', changed);
    else await new Promise((r) => setTimeout(r, 30));
  }
}

// Each player's bet: SIEG, 1 TDM on the first starter, or the notice of a
// player without the money; ends when the race begins. Returns the bets.
async function betEach(d) {
  // The odds table first.
  await pressUntil(d, 'Space', (t) => t.includes('Welche Wettform möchten Sie') || t.includes('kein Geld um zu wetten'));
  const end = Date.now() + 30000;
  let bets = 0;
  for (;;) {
    assert.ok(Date.now() < end, 'the bets take too long');
    const s = await d.settled();
    const changed = (t) => t !== s;
    // The questions stand below each other: the last one is asked.
    if (s.includes('riskieren (in TDM)? ->')) {
      await d.press('1');
      await pressUntil(d, 'Enter', (t) => !t.includes('riskieren (in TDM)? ->'));
      ++bets;
    } else if (s.includes('Auf welches Pferd setzen Sie?')) await pressUntil(d, 'Enter', changed);
    else if (s.includes('Welche Wettform möchten Sie')) await pressUntil(d, 'Enter', changed);
    else if (s.includes('kein Geld um zu wetten')) await pressUntil(d, 'Space', changed);
    else return bets;
  }
}

// Two players (ANNA at her desk, BERND on a phone by taps) and four (two
// more at their desks).
const PLAYERS = [['ANNA', 'BLITZ'], ['BERND', 'DONNER'], ['CARLA', 'WIND'], ['DIETER', 'STURM']];
for (const count of [2, 4]) {
  test(`${count} players: a week, the entry, the bets and a race, each at his own questions on his own page`, { timeout: 240000 }, async () => {
    const folder = mkdtempSync(join(tmpdir(), 'korven-server-'));
    const { child, url } = await startServer(folder);
    const players = PLAYERS.slice(0, count);
    const browsers = await Promise.all(players.map(([name]) => browser(name.toLowerCase())));
    try {
      // The game's stables are fit: its folder gets them before any seat
      // has connected, so the game begins its week with them.
      const hostLink = await newGameLink(url);
      const game = new URL(hostLink).pathname.split('/')[2];
      for (const [name, bytes] of Object.entries(fitStables(players)))
        writeFileSync(join(folder, game, name), Buffer.from(bytes, 'latin1'));
      const desk = browsers[0].page;
      await desk.goto(hostLink, { waitUntil: 'load' });
      await desk.waitForSelector('#invite:not([hidden]) #links a');
      const links = await desk.$$eval('#links a', (as) => as.map((a) => ({ name: a.textContent, href: a.href })));
      assert.deepEqual(links.map((l) => l.name), players.map(([name]) => name));
      const seats = [{ page: desk, press: (key) => press(desk, key) }];
      for (let i = 1; i < count; ++i) {
        const page = browsers[i].page;
        if (i === 1) await page.emulate(phone);
        await page.goto(links[i].href, { waitUntil: 'load' });
        await settled(page);
        if (i === 1) {
          const taps = tapDriver(page);
          // A wait for any key offers "Weiter" alone: the phone's player taps it.
          seats.push({ page, press: async (key) => taps.press(key === 'Enter' && (await page.evaluate(() => window.korven.offer().kind)) === 0 ? 'Space' : key) });
        } else {
          seats.push({ page, press: (key) => press(page, key) });
        }
      }
      const d = seatsDriver(seats);

      await playWeek(d);
      await announce(d);
      // Each player enters his horse, or passes when it is not fit, each at
      // his own page; then each bets.
      await enterEach(d, [desk]);
      assert.equal(await betEach(d), count);
      assert.ok((await race(d)) > 0);
      // Every seat answered questions of its own: the week's turns, the
      // entries, the bets and its horses' questions in the race.
      for (let i = 0; i < count; ++i) assert.ok(d.asked.total[i] > 10, JSON.stringify(d.asked));
      assert.match(text(await screen(desk)), /RENNEN BEENDET/);
    } finally {
      await Promise.all(browsers.map((b) => b.close()));
      child.kill('SIGTERM');
      rmSync(folder, { recursive: true, force: true });
    }
  });
}
