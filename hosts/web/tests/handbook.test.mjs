// The page links both handbooks, served by the site itself: each link opens
// its handbook beside the game, which shows every heading of the Markdown
// in its order, styled by the site's stylesheet; its contents links find
// their headings and its link to the other handbook finds that page;
// nothing is loaded from elsewhere, and the game keeps the keys.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { start, open, waitFor, pressUntil, sourceDir } from './harness.mjs';

const handbooks = [
  { link: 'handbook', text: 'Anleitung', page: 'anleitung.html', source: 'ANLEITUNG.md', lang: 'de', other: 'manual.html' },
  { link: 'manual', text: 'Manual (English)', page: 'manual.html', source: 'MANUAL.md', lang: 'en', other: 'anleitung.html' },
];

const headingsOf = (markdown) => [...markdown.matchAll(/^(#{1,3}) (.+)$/gm)].map((m) => `h${m[1].length} ${m[2]}`);

test('the page links both handbooks, each a page of the site with its headings', { timeout: 60000 }, async () => {
  const b = await start('handbook');
  try {
    const page = await b.newPage();
    await open(page, b.url);
    await waitFor(page, 'M A R V E N T A');
    for (const h of handbooks) {
      const link = await page.$eval(`#${h.link}`, (a) => ({ text: a.textContent, href: a.href, target: a.target }));
      assert.deepEqual(link, { text: h.text, href: b.url + h.page, target: '_blank' }, h.page);

      const opened = new Promise((resolve) => b.browser.once('targetcreated', resolve));
      await page.click(`#${h.link}`);
      const handbook = await (await opened).page();
      const requests = [];
      handbook.on('request', (r) => requests.push(r.url()));
      await handbook.reload({ waitUntil: 'load' });
      const shown = await handbook.evaluate(() => ({
        lang: document.documentElement.lang,
        title: document.title,
        headings: [...document.querySelectorAll('h1, h2, h3')].map((e) => `${e.tagName.toLowerCase()} ${e.textContent}`),
        lostAnchors: [...document.querySelectorAll('a[href^="#"]')]
          .map((a) => decodeURIComponent(a.hash.slice(1)))
          .filter((id) => !document.getElementById(id)),
        others: [...document.querySelectorAll('a:not([href^="#"])')].map((a) => a.href),
        styled: getComputedStyle(document.querySelector('main')).maxWidth,
      }));
      const headings = headingsOf(readFileSync(join(sourceDir, 'docs', h.source), 'utf8'));
      assert.ok(headings.length > 10, h.source);
      assert.deepEqual(shown.headings, headings, h.page);
      assert.equal(shown.title, headings[0].slice(3));
      assert.equal(shown.lang, h.lang);
      assert.deepEqual(shown.lostAnchors, [], `${h.page}: contents links without their heading`);
      assert.deepEqual(shown.others, [b.url + h.other], h.page);
      assert.notEqual(shown.styled, 'none', `${h.page}: the stylesheet is applied`);
      assert.ok(requests.length >= 2 && requests.every((u) => u.startsWith(b.url)), requests.join('\n'));
      const other = await handbook.goto(shown.others[0], { waitUntil: 'load' });
      assert.equal(other.status(), 200, h.other);
      await handbook.close();
    }
    // The game has kept the keys.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await pressUntil(page, 'Enter', 'wieder aufnehmen ?');
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
