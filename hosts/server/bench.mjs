// The game server under load, on this machine's loopback only: GAMES games
// (default 1000) of four seats each, every seat a WebSocket that answers its
// player's questions. First at a player's pace (a key every 2 s per game),
// then flat out, then with every game waiting. It reports the time from a
// key to its screen on every seat of the game (median and p99), the
// server's CPU and memory in each phase. Bounded in count and time; not a
// test. Run it after a build:
//   node hosts/server/bench.mjs [GAMES] [SECONDS PER PHASE]
import { spawn } from 'node:child_process';
import { createHmac } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { request } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const WebSocket = createRequire(join(here, '..', 'web', 'package.json'))('ws');
const serverBin = process.env.KORVEN_SERVER || resolve(here, '..', '..', 'build', 'bin', 'korven-server');
const GAMES = Math.min(Number(process.argv[2] || 1000), 2000);
const PHASE = Math.min(Number(process.argv[3] || 20), 120) * 1000;

// The games' folders in memory, as for the game's own benchmarks: the
// figures are the server's, not the disk's (on a disk the key that ends a
// turn also waits for its save to be synced).
const folder = mkdtempSync(join(existsSync('/dev/shm') ? '/dev/shm' : tmpdir(), 'korven-bench-'));
const child = spawn(serverBin, ['--port', '0', '--zufall', '11', '--spiele', String(GAMES + 10), folder], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
const url = await new Promise((r) => createInterface({ input: child.stdout }).once('line', (l) => r(l.trim())));
const { host, port } = new URL(url);
const origin = `http://${host}`;

// The server's CPU seconds and resident memory, from /proc.
function usage() {
  const stat = readFileSync(`/proc/${child.pid}/stat`, 'utf8').split(') ')[1].split(' ');
  const ticks = Number(stat[11]) + Number(stat[12]);
  const rss = Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${child.pid}/status`, 'utf8'))[1]);
  const threads = Number(/Threads:\s+(\d+)/.exec(readFileSync(`/proc/${child.pid}/status`, 'utf8'))[1]);
  return { cpu: ticks / 100, rssMB: rss / 1024, threads };
}

function newGame() {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path: '/neu', method: 'POST', headers: { Origin: origin } }, (res) => {
      res.resume();
      resolve(res.headers.location);
    });
    req.on('error', reject);
    req.end();
  });
}

const seatCode = (hostCode, p) => (p === 1 ? hostCode : createHmac('sha256', hostCode).update(`seat ${p}`).digest('hex').slice(0, 32));

// One game: four seats, the view the first one has, and the answer to its
// wait under way: any key, Enter in a menu, the first key of a choice, one
// letter then Enter in a name, a digit then Enter in an amount.
class Game {
  constructor(path) {
    const [, , name, code] = path.split('/');
    this.seats = [];
    this.wait = null;
    this.version = 0;
    this.typed = false;
    this.pending = null;  // the key under way: when it was sent, the seats still to see its screen
    this.latencies = null;
    this.ready = Promise.all(
      [1, 2, 3, 4].map(
        (p) =>
          new Promise((resolve, reject) => {
            const ws = new WebSocket(`ws://127.0.0.1:${port}/spiel/${name}/${seatCode(code, p)}/ws`, { origin });
            ws.on('open', resolve);
            ws.on('error', reject);
            ws.on('message', (data) => this.take(p, String(data)));
            this.seats[p] = ws;
          }),
      ),
    );
  }
  take(p, data) {
    for (const line of data.split('\n')) {
      if (!line) continue;
      const m = JSON.parse(line);
      if (m.t === 'wait' && p === 1) this.wait = m;
      if (m.t === 'screen') {
        if (p === 1) this.version = m.v;
        if (this.pending && this.pending.waiting.delete(p) && this.pending.waiting.size === 0) {
          if (this.latencies) this.latencies.push(performance.now() - this.pending.at);
          this.pending = null;
        }
      }
    }
  }
  answer() {
    const w = this.wait;
    if (!w || this.pending) return false;
    let key = ' ';
    if (w.kind === 1 || w.kind === 2) key = 'Enter';
    else if (w.kind === 3) key = w.keys[0] || 'Enter';
    else if (w.kind === 4 || w.kind === 5) {
      key = this.typed ? 'Enter' : w.kind === 4 ? 'A' : '1';
      this.typed = !this.typed;
    }
    // The title's wait and the race's turns are anyone's; the host takes them.
    const seat = w.whose > 0 ? w.whose : 1;
    this.pending = { at: performance.now(), waiting: new Set([1, 2, 3, 4]) };
    this.seats[seat].send(`k 0 0 ${key}`);
    return true;
  }
}

// The new game's keys, up to four players' names.
const setUp = ['Enter', 'ArrowRight', 'Enter', 'Enter', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'Enter'];

const started = performance.now();
const games = [];
for (let i = 0; i < GAMES; ++i) games.push(new Game(await newGame()));
await Promise.all(games.map((g) => g.ready));
const wait = (ms) => new Promise((r) => setTimeout(r, ms));
for (const key of setUp) {
  for (const g of games) {
    g.pending = { at: performance.now(), waiting: new Set([1, 2, 3, 4]) };
    g.seats[1].send(`k 0 0 ${key}`);
  }
  await wait(Math.max(200, GAMES / 2));
}
// The names and anything else up to the week, flat out; a key whose screen
// does not come is taken as lost after a second.
async function flatOut(ms, measure) {
  const end = performance.now() + ms;
  while (performance.now() < end) {
    for (const g of games) {
      if (g.pending && performance.now() - g.pending.at > 1000) g.pending = null;
      g.latencies = measure;
      g.answer();
    }
    await wait(1);
  }
}
await flatOut(Math.max(5000, GAMES * 10), null);
console.log(`${GAMES} games of 4 seats set up in ${((performance.now() - started) / 1000).toFixed(1)} s`);

function report(name, latencies, before, after, ms) {
  latencies.sort((a, b) => a - b);
  const q = (f) => (latencies.length ? latencies[Math.min(latencies.length - 1, Math.floor(f * latencies.length))].toFixed(1) : '-');
  const cpu = ((after.cpu - before.cpu) / (ms / 1000)) * 100;
  console.log(`${name}: ${latencies.length} keys, key to every seat's screen median ${q(0.5)} ms, p99 ${q(0.99)} ms; ` +
    `server CPU ${cpu.toFixed(1)} % of one core, ${after.rssMB.toFixed(0)} MB resident ` +
    `(${((after.rssMB * 1024) / GAMES).toFixed(0)} KB a game), ${after.threads} threads`);
}

// A player's pace: each game a key every 2 s, spread over the 2 s.
{
  const latencies = [];
  const before = usage();
  const end = performance.now() + PHASE;
  let round = 0;
  while (performance.now() < end) {
    const slot = round % 200;
    for (let i = slot; i < games.length; i += 200) {
      const g = games[i];
      if (g.pending && performance.now() - g.pending.at > 1000) g.pending = null;
      g.latencies = latencies;
      g.answer();
    }
    ++round;
    await wait(10);
  }
  report("player's pace", latencies, before, usage(), PHASE);
}
// Flat out: each game's next key as soon as every seat has its screen.
{
  const latencies = [];
  const before = usage();
  await flatOut(PHASE / 2, latencies);
  report('flat out', latencies, before, usage(), PHASE / 2);
}
// Every game waiting at a question, nobody answering.
{
  await wait(2000);
  const before = usage();
  await wait(PHASE / 4);
  report('all waiting', [], before, usage(), PHASE / 4);
}
for (const g of games) for (const p of [1, 2, 3, 4]) g.seats[p].close();
child.kill('SIGTERM');
await new Promise((r) => child.on('exit', r));
rmSync(folder, { recursive: true, force: true });
