// A saved game written the way the programs write it (fixed-width records,
// numbers with a blank for the sign), for tests that need a stable whose
// horse can run at once.
const text = (s, w) => s.padEnd(w).slice(0, w);
const num = (v, w) => text((v < 0 ? '-' : ' ') + Math.abs(v), w);
const bytes = (s) => Uint8Array.from(s, (c) => c.charCodeAt(0));

export function fitStable({ flag = 'N', cash = 100000, player = 'ANNA', horse = 'BLITZ', raceCounter = 0 } = {}) {
  let players = text(flag, 1) + num(raceCounter, 3) + num(1, 2) + 'AN' + num(50, 4) + ' '.repeat(35);
  players += num(cash, 10) + num(2, 3) + num(2, 3) + num(10, 4) + text(player, 20) + num(1, 3) + num(1, 2) + num(0, 2);
  for (let p = 2; p <= 4; ++p) players += num(0, 10) + num(0, 3) + num(0, 3) + num(0, 4) + text('', 20) + num(0, 3) + num(0, 2) + num(0, 2);
  const emptyHorse = text('', 20) + [5, 3, 3, 4, 4, 3, 3, 3, 4, 2, 3].map((w) => text('0', w)).join('');
  let horses = text(horse, 20) + num(40, 5) + num(8, 3) + num(8, 3) + num(90, 4) + num(80, 4) + num(5, 3) + num(5, 3) + num(5, 3) + num(99, 4) + num(0, 2) + num(0, 3);
  for (let i = 2; i <= 40; ++i) horses += emptyHorse;
  let jockeys = num(30, 4) + num(8, 3) + num(8, 3) + text('0', 3);
  for (let i = 2; i <= 12; ++i) jockeys += num(0, 4) + num(0, 3) + num(0, 3) + text('0', 3);
  return new Map([
    ['SPIELER.DAT', bytes(players)],
    ['PFERDE.DAT', bytes(horses)],
    ['JOCKEY.DAT', bytes(jockeys)],
  ]);
}
