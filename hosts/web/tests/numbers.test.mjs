// The browser edition writes the same number texts as the terminal edition:
// the same program built both ways prints the same lines.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { sourceDir } from './harness.mjs';
import { nativeBin } from './tmux.mjs';

test('number texts are the same in both editions', () => {
  const native = execFileSync(join(nativeBin, 'number_texts'), { encoding: 'utf8', maxBuffer: 1 << 26 }).split('\n');
  const web = execFileSync(process.execPath, [join(sourceDir, 'build-web', 'tools', 'number_texts.js')], { encoding: 'utf8', maxBuffer: 1 << 26 }).split('\n');
  assert.ok(native.length > 20000);
  for (let i = 0; i < native.length; ++i) assert.equal(web[i], native[i], `line ${i + 1}`);
  assert.equal(web.length, native.length);
});
