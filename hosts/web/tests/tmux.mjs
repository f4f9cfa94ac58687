// The terminal edition in tmux on a socket of this test's own, as a driver
// for the play steps.
import { execFileSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { sourceDir } from './harness.mjs';

export const nativeBin = process.env.KORVEN_NATIVE_BIN || join(sourceDir, 'build', 'bin');

const names = { Enter: 'Enter', Space: 'Space', ArrowLeft: 'Left', ArrowRight: 'Right', ArrowDown: 'Down', ArrowUp: 'Up', Backspace: 'BSpace' };

// Each terminal has a socket of its own: a server just told to end may
// still be going when the next terminal starts, and a new session on its
// socket would die with it.
let terminals = 0;
export function startTerminal(folder) {
  const socket = `korven-web-test-${process.pid}-${++terminals}`;
  const tmux = (...args) => execFileSync('tmux', ['-L', socket, ...args], { encoding: 'utf8' });
  tmux('-f', '/dev/null', 'new-session', '-d', '-s', 'game', '-x', '80', '-y', '25', '-c', folder,
    `env LANG=C.UTF-8 TERM=xterm-256color ${resolve(nativeBin, 'KORVEN1.EXE')}`);
  const capture = () => tmux('capture-pane', '-p', '-t', 'game');
  return {
    capture,
    // The screen once it has not changed for a while: the game waits.
    async settled() {
      let last = capture();
      let since = Date.now();
      const end = Date.now() + 10000;
      while (Date.now() < end) {
        await new Promise((r) => setTimeout(r, 30));
        const now = capture();
        if (now !== last) {
          last = now;
          since = Date.now();
        } else if (Date.now() - since >= 150) {
          break;
        }
      }
      return last;
    },
    async press(key) {
      if (names[key]) tmux('send-keys', '-t', 'game', names[key]);
      else tmux('send-keys', '-t', 'game', '-l', key);
    },
    close() {
      try {
        tmux('kill-server');
      } catch {}
    },
  };
}
