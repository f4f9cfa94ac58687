// What the browser tests share: the page served on 127.0.0.1, Debian's
// chromium driven headless with real keyboard events, and the screen read
// through window.korven.screen().
import { mkdtempSync, rmSync, existsSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, delimiter, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const sourceDir = resolve(here, '..', '..', '..');
export const siteDir = process.env.KORVEN_SITE_DIR || join(sourceDir, 'build-web', 'site');

function chromiumOnPath() {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = join(dir, name);
      if (existsSync(file)) return file;
    }
  }
  throw new Error('chromium is not on the PATH (Debian package chromium)');
}

export function scratchDir(label) {
  return mkdtempSync(join(tmpdir(), `korven-web-${label}-`));
}

// A browser with a fresh profile and the page's server; close() ends both
// and removes the profile.
export async function start(label) {
  const { server, url } = await serve(siteDir, 0);
  const profile = scratchDir(label);
  const args = [
    '--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--window-size=1024,768', `--user-data-dir=${profile}`,
    // A German player's browser: the game's language follows it on a first visit.
    '--lang=de-DE', '--accept-lang=de-DE,de',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumOnPath(), headless: true, args, userDataDir: profile });
  const errors = [];
  return {
    url,
    server,
    browser,
    errors,
    async newPage() {
      const page = await browser.newPage();
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.setViewport({ width: 1024, height: 768 });
      return page;
    },
    async close() {
      await browser.close().catch(() => {});
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export async function open(page, url) {
  await page.goto(url, { waitUntil: 'load' });
}

export function screen(page) {
  return page.evaluate(() => (window.korven ? window.korven.screen() : null));
}

export const text = (s) => (s ? s.rows.join('\n') : '');

// Waits until the game waits for a key with a screen that passes the check
// (a text it shows, or a function of the screen).
export async function waitFor(page, check, timeout = 10000) {
  const test = typeof check === 'string' ? (s) => text(s).includes(check) : check;
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await screen(page);
    if (last && last.waiting && test(last)) return last;
    await new Promise((r) => setTimeout(r, 15));
  }
  throw new Error(`screen not reached: ${check}\n${text(last)}`);
}

// The game's waiting again after a key: the next screen it waits on.
export async function settled(page) {
  return waitFor(page, () => true);
}

// Key events as a German keyboard sends them: the physical key (code) and
// the character it types (key) differ from a US keyboard for y, z, the
// umlauts and ß.
const germanCodes = {
  y: 'KeyZ', z: 'KeyY', ä: 'Quote', ö: 'Semicolon', ü: 'BracketLeft', ß: 'Minus', ' ': 'Space', ',': 'Comma', '.': 'Period',
};
const virtualKeys = { ä: 222, ö: 192, ü: 186, ß: 219, ' ': 32, ',': 188, '.': 190 };

function germanKey(ch) {
  const lower = ch.toLowerCase();
  const shift = ch !== lower && ch.toUpperCase() === ch;
  let code = germanCodes[lower];
  let vk = virtualKeys[lower];
  if (!code && /[a-z]/.test(lower)) {
    code = 'Key' + lower.toUpperCase();
    vk = lower.toUpperCase().charCodeAt(0);
    if (lower === 'y') vk = 89;
    if (lower === 'z') vk = 90;
  }
  if (!code && /[0-9]/.test(ch)) {
    code = 'Digit' + ch;
    vk = ch.charCodeAt(0);
  }
  return { key: ch, code, text: ch, unmodifiedText: lower, windowsVirtualKeyCode: vk, modifiers: shift ? 8 : 0 };
}

async function cdp(page) {
  if (!page.__korvenCdp) page.__korvenCdp = await page.createCDPSession();
  return page.__korvenCdp;
}

export async function typeGerman(page, chars) {
  const session = await cdp(page);
  for (const ch of chars) {
    const k = germanKey(ch);
    await session.send('Input.dispatchKeyEvent', { type: 'keyDown', ...k });
    await session.send('Input.dispatchKeyEvent', { type: 'keyUp', key: k.key, code: k.code, windowsVirtualKeyCode: k.windowsVirtualKeyCode, modifiers: k.modifiers });
  }
}

// A named key (Enter, ArrowRight, Backspace, Space, F5 ...) or a character,
// pressed once the game waits for it.
export async function press(page, key) {
  await settled(page);
  if (key.length === 1) await typeGerman(page, key);
  else await page.keyboard.press(key === 'Space' ? ' ' : key);
}

// Presses the key until the screen shows the text (a key wait drops keys
// pressed too early, as in the terminal).
export async function pressUntil(page, key, check, tries = 5) {
  const test = typeof check === 'string' ? (s) => text(s).includes(check) : check;
  for (let i = 0; i < tries; ++i) {
    await press(page, key);
    try {
      return await waitFor(page, test, 2000);
    } catch (e) {
      if (i === tries - 1) throw e;
    }
  }
  return null;
}

// A phone held sideways (touch, three device pixels to a CSS pixel); upright
// with phoneUpright.
export const phone = {
  viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
};
export const phoneUpright = { ...phone, viewport: { ...phone.viewport, width: 390, height: 844, isLandscape: false } };

// The page driven by taps on the buttons of each key wait, as a driver for
// the play steps: a letter taps its capital, Space taps "Weiter"; a key
// that the wait does not offer fails.
export function tapDriver(page) {
  return {
    settled: async () => text(await settled(page)),
    press: async (key) => {
      const name = key === 'Space' ? ' ' : key.length === 1 ? key.toUpperCase() : key;
      // The buttons are laid anew for each wait: one that went before it
      // was tapped is looked up again.
      for (let attempt = 0; ; ++attempt) {
        await settled(page);
        const button = await page.$(`#touchkeys button[data-key="${name}"]`);
        if (!button) {
          const offered = await page.$$eval('#touchkeys button', (b) => b.map((x) => x.dataset.key));
          throw new Error(`no button "${name}" at this wait, only ${JSON.stringify(offered)}\n${text(await screen(page))}`);
        }
        try {
          await button.tap();
          return;
        } catch (e) {
          if (attempt >= 3 || !/detached/i.test(String(e))) throw e;
        }
      }
    },
  };
}

export const cashOf = (s) => Number(s.rows[4].slice(15, 25).replace(/[ ,]/g, ''));

// Title, NEIN to the resume question, the introduction, the number of
// players: ends on the names screen.
export async function toNamesScreen(page, players) {
  await waitFor(page, 'M A R V E N T A');
  await pressUntil(page, 'Enter', 'wieder aufnehmen ?');
  await press(page, 'ArrowRight');
  await pressUntil(page, 'Enter', 'Pferderennsport für vier');
  await pressUntil(page, 'Enter', 'Ihnen übernommen werden?');
  for (let p = 1; p < players; ++p) await press(page, 'ArrowRight');
  await pressUntil(page, 'Enter', 'Name von Spieler  1');
}

// A new game with the given players and horses, up to the first status
// screen of the week.
export async function newGame(page, names) {
  await toNamesScreen(page, names.length);
  const count = (s, t) => text(s).split(t).length - 1;
  for (let i = 0; i < names.length; ++i) {
    await settled(page);
    await typeGerman(page, names[i][0]);
    await pressUntil(page, 'Enter', (s) => count(s, 'Wie soll Ihr Pferd') === i + 1);
    await settled(page);
    await typeGerman(page, names[i][1]);
    await pressUntil(page, 'Enter', (s) => count(s, 'Name von Spieler') === i + 2 || text(s).includes('EINGABEN OKAY?'));
  }
  await waitFor(page, 'EINGABEN OKAY?');
  await pressUntil(page, 'Enter', 'Noch 6 Tag(e) bis zum Rennen.');
}

export function files(dir) {
  return readdirSync(dir).sort();
}

// The page as a driver for the play steps.
export function pageDriver(page) {
  return {
    settled: async () => text(await settled(page)),
    press: (key) => press(page, key),
  };
}

// Loads files through "Spielstand laden"; with `reloads` the page starts
// again with them, else it stays and shows its note.
export async function upload(page, paths, reloads = true) {
  const input = await page.$('#upload');
  if (!reloads) {
    await input.uploadFile(...paths);
    return;
  }
  const navigation = page.waitForNavigation({ waitUntil: 'load', timeout: 15000 });
  await input.uploadFile(...paths);
  // A load that replaces a game under way asks first: yes.
  const asked = await Promise.race([
    navigation.then(() => false),
    page.waitForSelector('#ask:not([hidden])', { timeout: 15000 }).then(() => true, () => false),
  ]);
  if (asked) await page.click('#ask-yes');
  await navigation;
}

export const noteText = (page) => page.$eval('#note', (e) => e.textContent);

// Storage only for this window, as in a private one: the page says so in a
// note at its start.
export function storageForThisWindowOnly(page) {
  return page.evaluateOnNewDocument(() => {
    navigator.storage.persist = async () => false;
    navigator.storage.estimate = async () => ({ usage: 0, quota: 10 * 1024 * 1024 });
  });
}

// Writes a save (file name -> bytes) into a fresh folder; returns the
// folder and the paths of its files.
export function writeSave(label, save) {
  const dir = scratchDir(label);
  const paths = [];
  for (const [name, bytes] of save) {
    const path = join(dir, name);
    writeFileSync(path, bytes);
    paths.push(path);
  }
  return { dir, paths };
}

// Loads a save (file name -> bytes) through "Spielstand laden" from a
// folder of its own, which is gone again afterwards.
export async function uploadSave(page, label, save) {
  const { dir, paths } = writeSave(label, save);
  try {
    await upload(page, paths);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
