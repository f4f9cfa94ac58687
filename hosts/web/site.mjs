// Build steps of the site that need node:
//   node site.mjs icons PREFIX SITE     the icons drawn by icons.js (PREFIX-<size>.rgba) as PNGs
//   node site.mjs offline SW.JS SITE    the service worker with the list of the site's files and
//                                       their fingerprint, so that each build has its own cache
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PNG } from 'pngjs';

const [step, from, site] = process.argv.slice(2);

if (step === 'icons') {
  for (const size of [32, 192, 512]) {
    const png = new PNG({ width: size, height: size });
    readFileSync(`${from}-${size}.rgba`).copy(png.data);
    writeFileSync(join(site, `icon-${size}.png`), PNG.sync.write(png, { colorType: 2 }));
  }
} else if (step === 'offline') {
  const files = readdirSync(site).filter((f) => f !== 'sw.js' && statSync(join(site, f)).isFile()).sort();
  const hash = createHash('sha256');
  for (const f of files) hash.update(f + '\n').update(readFileSync(join(site, f)));
  const worker = readFileSync(from, 'utf8')
    .replace('@VERSION@', hash.digest('hex').slice(0, 16))
    .replace('@FILES@', JSON.stringify(['./', ...files]));
  writeFileSync(join(site, 'sw.js'), worker);
} else {
  console.error('usage: node site.mjs icons PREFIX SITE | offline SW.JS SITE');
  process.exit(2);
}
