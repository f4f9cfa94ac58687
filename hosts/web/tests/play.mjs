// Plays the game through any screen: the page in the browser or the
// terminal edition in tmux. A driver has settled() (the screen text once
// the game waits for a key) and press(key) with the key names Enter, Space,
// ArrowLeft, ArrowRight, ArrowDown or a character. The draws are the game's
// own, so each step copes with whatever the day or the race brings.
import assert from 'node:assert/strict';

const has = (screen, t) => screen.includes(t);
// The stable week speaks the page's language: a text in either.
const hasEither = (screen, german, english) => has(screen, german) || has(screen, english);
const atMainMenu = (s) =>
  (has(s, 'BITTE WÄHLEN') && has(s, '(0) KEINE AKTION')) || (has(s, 'PLEASE CHOOSE') && has(s, '(0) NO ACTION'));
// The market or the auction, with its way back.
const atMarketOrAuction = (s) =>
  ((has(s, 'P F E R D E M A R K T') || has(s, 'P F E R D E A U K T I O N')) && has(s, 'ZURÜCK')) ||
  ((has(s, 'H O R S E   F A I R') || has(s, 'H O R S E   A U C T I O N')) && has(s, 'BACK'));
export const rowOf = (screen, row) => screen.split('\n')[row - 1] || '';
export const cut = (screen, row, column, length) => Array.from(rowOf(screen, row)).slice(column - 1, column - 1 + length).join('');

// The property panel's cash on the status screen, in DM.
export function cashOn(screen) {
  if (!hasEither(screen, 'BARVERMÖGEN', 'CASH       ')) return null;
  return Number(cut(screen, 5, 16, 10).replace(/[ ,]/g, ''));
}

// Presses the key until the screen passes the check (a text it shows, or a
// function of the screen text), not at all when it passes already; a
// screen that moves on without passing gets the key again.
export async function pressUntil(d, key, done, tries = 8) {
  const test = typeof done === 'string' ? (s) => has(s, done) : done;
  const seen = [];
  for (let i = 0; i < tries; ++i) {
    const before = await d.settled();
    if (test(before)) return before;
    await d.press(key);
    const end = Date.now() + 3000;
    while (Date.now() < end) {
      const now = await d.settled();
      if (test(now)) return now;
      if (now !== before) {
        seen.push(now);
        break;
      }
    }
  }
  throw new Error(`pressing ${key} never led to ${done}; the screens on the way:\n${seen.join('\n----\n')}`);
}


// A screen that differs from `before`: the game took the key.
async function pressAway(d, key, before) {
  return pressUntil(d, key, (s) => s !== before);
}

// Six days with no action but what the days bring (charges, a market or
// an auction left at once); ends at the race announcement, or earlier at
// the first screen that passes `until`. Returns the cash last shown on the
// status screen.
export async function playWeek(d, until = (s) => hasEither(s, 'P F E R D E R E N N E N', 'H O R S E   R A C E')) {
  let cash = null;
  const end = Date.now() + 60000;
  for (;;) {
    assert.ok(Date.now() < end, 'the week takes too long');
    const screen = await d.settled();
    const c = cashOn(screen);
    if (c !== null) cash = c;
    if (until(screen)) return cash;
    assert.ok(!hasEither(screen, 'Was möchten Sie verkaufen?', 'What do you want to sell?'),
      'no forced sale in the first weeks');
    if (atMainMenu(screen)) {
      await pressAway(d, '0', screen);
    } else if (atMarketOrAuction(screen)) {
      await d.press('ArrowLeft');
      await pressAway(d, 'Enter', screen);
    } else if (hasEither(screen, 'Bitte Taste drücken', 'Press any key')) {
      await pressAway(d, 'Space', screen);
    } else {
      await new Promise((r) => setTimeout(r, 50));
    }
  }
}

// The announcement with outsiders first and by value; ends on the race
// entry's first screen (its prompt in the language shown), after the
// week's save. Returns the prize in DM.
export async function announce(d, entryPrompt = 'Bitte wählen Sie Ihr Pferd') {
  let screen = await pressUntil(d, 'Space', (s) => hasEither(s, 'GROSSEN PREIS der ORMINA', 'GRAND PRIZE of ORMINA'));
  const [, german, english] = /ist mit DM\s*(\d+)|is worth\s*([\d,]+) DM/.exec(screen);
  const prize = Number((german ?? english).replaceAll(',', ''));
  await pressUntil(d, 'Space', (s) => hasEither(s, 'Startpositionen bekommen ?', 'starting places?'));
  await pressUntil(d, 'Enter', (s) => hasEither(s, 'entscheident sein?', 'decide?'));
  await d.press('Enter');
  await pressUntil(d, 'Space', entryPrompt);
  return prize;
}

// The first horse with its first jockey, or WEITER when it may not run;
// ends at the first bet question. Returns whether the horse runs. The race
// entry and the race day speak the page's language too.
const atBetForm = (s) => hasEither(s, 'Welche Wettform möchten Sie', 'Which bet will you place');
export async function enterRace(d) {
  const jockey = (s) => hasEither(s, 'Bitte wählen Sie den Jockey', 'Please choose the jockey');
  const refused = (s) => hasEither(s, 'Das Pferd ist für das Ren-', 'The horse is not');
  const screen = await pressUntil(d, 'Enter', (s) => jockey(s) || refused(s));
  if (jockey(screen)) {
    await pressUntil(d, 'Enter', atBetForm);
    return true;
  }
  await pressUntil(d, 'Space', (s) => !refused(s));
  await d.press('ArrowDown');
  await pressUntil(d, 'Enter', atBetForm);
  return false;
}

// SIEG, 1 TDM on the first starter; ends at the race screen. Returns the
// name of the horse bet on.
export async function bet(d) {
  await pressUntil(d, 'Enter', (s) => hasEither(s, 'Auf welches Pferd setzen Sie?', 'Which horse do you back?'));
  const screen = await pressUntil(d, 'Enter', (s) => hasEither(s, 'riskieren (in TDM)? ->', 'in 1,000 DM?  ->'));
  await d.press('1');
  await pressUntil(d, 'Enter', (s) => hasEither(s, 'PFERD      K KR KO ST SP EN', 'HORSE      L SR CO ST SP ES'));
  return screen;
}

// The race to its end, every question answered; returns how many were.
// With `stopAfter`, it stops in the middle, once that many were answered.
export async function race(d, stopAfter = Infinity) {
  let questions = 0;
  let weak = false;
  const end = Date.now() + 90000;
  for (;;) {
    assert.ok(Date.now() < end, 'the race takes too long');
    const screen = await d.settled();
    let lines = '';
    for (let row = 19; row <= 22; ++row) lines += cut(screen, row, 2, 27) + '\n';
    if (hasEither(lines, 'RENNEN BEENDET', 'RACE OVER') || questions >= stopAfter) return questions;
    let key = null;
    if (has(lines, 'verbessern (j)a (n)ein ?')) key = 'n';
    else if (has(lines, 'einen Spurt einlegen?')) key = 'j';
    else if (has(lines, 'einsetzen (j)a (n)ein ?')) key = 'n';
    else if (has(lines, '(B)eidem oder (N)ormal')) key = 'n';
    else if (has(lines, '(V)orrücken')) key = 'v';
    else if (has(lines, 'nach (I)nnen wechseln')) key = 'i';
    else if (has(lines, 'nach (A)ußen wechseln')) key = 'a';
    else if (has(lines, 'now? (y)es (n)o')) key = 'n';
    else if (has(lines, 'put in a spurt?')) key = 'y';
    else if (has(lines, 'Use the whip on')) key = 'n';
    // The whip, unless it was refused for want of strength and condition.
    else if (has(lines, '(B)oth or (N)ormal')) key = weak ? 'n' : 'w';
    else if (has(lines, '(F)orward')) key = 'f';
    else if (has(lines, 'move to the (I)nside')) key = 'i';
    else if (has(lines, 'move to the (O)utside')) key = 'o';
    else if (hasEither(lines, 'Bitte Taste drücken', 'Press any key') || hasEither(lines, 'und scheidet aus.', 'and drops out.'))
      key = 'Space';
    else if (has(lines, 'Not enough strength')) {
      weak = true;
      key = 'Space';
    }
    if (key === null) {
      await new Promise((r) => setTimeout(r, 50));
      continue;
    }
    if (key !== 'Space') ++questions;
    await pressAway(d, key, screen);
  }
}

// Result, owner block and settlement up to the end-of-day question; returns
// the prize and the payout the screens announce.
export async function resultAndSettlement(d, ran) {
  await pressUntil(d, 'Space', (s) => hasEither(s, 'Alle Pferde haben das Rennen beendet.', 'The race is over.'));
  let screen = await pressUntil(d, 'Space', (s) =>
    hasEither(s, 'Platz                      Gewinn    Quote', 'Place                      Prize      Odds'));
  let prize = 0;
  if (ran) {
    screen = await pressUntil(d, 'Space', (s) => hasEither(s, 'Besitzer:', 'Owner:'));
    const won = /von DM (\d+)|of ([\d,]+) DM/.exec(screen);
    if (won && hasEither(screen, 'das Ziel erreicht.', 'at the finish.')) prize = Number((won[1] ?? won[2]).replaceAll(',', ''));
  }
  screen = await pressUntil(d, 'Space', (s) => hasEither(s, 'Wetteinsatz:  1000 DM', 'Stake: 1,000 DM'));
  assert.ok(hasEither(screen, 'Wettform: SIEG', 'Bet: WIN'), screen);
  const paid = /bekommen Sie DM (\d+) ausgezahlt|you are paid ([\d,]+) DM\./.exec(screen);
  const payout = paid ? Number((paid[1] ?? paid[2]).replaceAll(',', '')) : 0;
  assert.ok(paid ? hasEither(screen, 'Gratuliere', 'Congratulations') : hasEither(screen, 'Leider haben Sie nicht gewonnen.', 'Sorry, you have not won.'), screen);
  await pressUntil(d, 'Space', (s) => hasEither(s, 'Stelle beenden? (J)a (N)ein', 'here? (Y)es (N)o'));
  return { prize, payout };
}

// The cash after a race day: the week's cash less the one stake of the
// bet above, with the prize and payout the screens announced.
export const cashAfterRace = (weekCash, { prize, payout }) => weekCash - 1000 + prize + payout;
