// The player's handbooks as pages of the site, made at build time: each
// Markdown handbook of docs/ becomes a plain HTML page with the site's own
// small stylesheet (handbook.css), so the page links them without loading
// anything from elsewhere. The contents links keep working, as the headings
// get the same anchors as where the handbooks are read as Markdown.
//   node hosts/web/handbooks.mjs DOCS_FOLDER SITE_FOLDER
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Marked } from 'marked';
import { gfmHeadingId } from 'marked-gfm-heading-id';

const handbooks = [
  { source: 'ANLEITUNG.md', page: 'anleitung.html', lang: 'de' },
  { source: 'MANUAL.md', page: 'manual.html', lang: 'en' },
];

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

// One handbook as a page; throws on a link to a file the site does not
// have (only the handbooks link each other).
function handbookPage(markdown, { source, lang }) {
  const faults = [];
  let title = null;
  const marked = new Marked(gfmHeadingId(), {
    walkTokens(token) {
      if (token.type === 'heading' && token.depth === 1 && title === null) title = token.text;
      if (token.type !== 'link' && token.type !== 'image') return;
      if (/^([a-z][a-z0-9+.-]*:|#)/i.test(token.href)) return;
      const [file, anchor] = token.href.split('#');
      const other = handbooks.find((h) => h.source === file);
      if (token.type === 'link' && other) token.href = other.page + (anchor === undefined ? '' : '#' + anchor);
      else faults.push(token.href);
    },
  });
  const body = marked.parse(markdown);
  if (faults.length) throw new Error(`${source} links to what the site does not have: ${faults.join(', ')}`);
  if (title === null) throw new Error(`${source} has no title (a first-level heading)`);
  return `<!DOCTYPE html>
<html lang="${lang}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escape(title)}</title>
<link rel="stylesheet" href="handbook.css">
</head>
<body>
<main>
${body}</main>
</body>
</html>
`;
}

const [docs, site] = process.argv.slice(2);
if (docs && site) {
  try {
    for (const h of handbooks) writeFileSync(join(site, h.page), handbookPage(readFileSync(join(docs, h.source), 'utf8'), h));
  } catch (e) {
    console.error(e.message);
    process.exit(1);
  }
}
