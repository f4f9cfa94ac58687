// The keys of the page: the keyboard, the buttons of the key wait under way
// (on touch screens), and the device's own keyboard for names and amounts.
// What a key means is the game's to say (the module's korven_page_key); the
// page only reports the key's name, its modifiers and whether it repeats.
import { callGame, deliver, on, currentOffer, layout } from './host.js';
import { LANGUAGES, wordsIn } from './words.js';

const $ = (id) => document.getElementById(id);
const BROWSERS = -1;  // the browser's own key
const SWALLOWED = -2;  // no one's: the browser must not act on it either

let module = null;
const typing = $('typing');
const touchKeys = $('touchkeys');

function pageKey(key, modifiers, repeat) {
  if (!module) return BROWSERS;
  return callGame('korven_page_key', [key, modifiers, repeat ? 1 : 0]);
}

// Delivers the key when it is the game's; true when the browser must leave it.
function press(key, modifiers = 0, repeat = false) {
  const code = pageKey(key, modifiers, repeat);
  if (code >= 0) deliver(code);
  // Enter ends a field: the next one starts with an empty typing field, so
  // that the device's corrections never reach back into the name before.
  if (code >= 0 && key === 'Enter') emptyTyping();
  return code !== BROWSERS;
}

function modifiersOf(e) {
  const altGraph = e.getModifierState && e.getModifierState('AltGraph');
  return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) | (altGraph ? 16 : 0);
}

function ownTarget(target) {
  if (target === typing) return true;
  const tag = target && target.tagName;
  return !(tag === 'BUTTON' || tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA' || tag === 'A' || tag === 'LABEL');
}

let blocked = () => false;  // a question of the page is open

window.addEventListener('keydown', (e) => {
  if (e.isComposing || e.keyCode === 229) return;  // a device keyboard: the input field takes it
  if (!ownTarget(e.target) || blocked()) return;
  if (press(e.key, modifiersOf(e), e.repeat)) e.preventDefault();
});
// Where the browser offers its help on F1 by an event of its own.
window.addEventListener('help', (e) => e.preventDefault());

// --- the device's keyboard: a hidden field whose text changes are passed
// on as typed keys and Backspaces (a comma as a comma: the game decides).

let typed = '';
function emptyTyping() {
  typing.value = '';
  typed = '';
}
typing.addEventListener('input', () => {
  const now = typing.value;
  let same = 0;
  while (same < typed.length && same < now.length && typed[same] === now[same]) ++same;
  for (let i = typed.length; i > same; --i) press('Backspace');
  for (const ch of now.slice(same)) press(ch === '\n' ? 'Enter' : ch);
  typed = typing.value;
});
typing.addEventListener('blur', emptyTyping);

const FIELD = { 4: 'text', 5: 'decimal' };

function openKeyboard(open) {
  if (open && document.activeElement !== typing) typing.focus({ preventScroll: true });
  else if (!open && document.activeElement === typing) typing.blur();
}

// --- the buttons: exactly the keys the wait accepts.

const ARROWS = { ArrowLeft: '\u2190', ArrowRight: '\u2192', ArrowUp: '\u2191', ArrowDown: '\u2193' };
// The buttons speak the language of the game's screens, taken from the
// next key wait on, as the game takes it.
let language = 'de';
const words = () => wordsIn(language).keys;
export function setKeyLanguage(l) {
  if (LANGUAGES.includes(l)) language = l;
}

function buttonsFor(offer) {
  const b = (key, label, kind = '') => ({ key, label, kind });
  switch (offer.kind) {
    case 0:
      return [b(' ', words().any, 'wide')];
    case 1:
      return [b('ArrowLeft', ARROWS.ArrowLeft), b('ArrowRight', ARROWS.ArrowRight), b('Enter', 'Enter', 'wide')];
    case 2:
      return [b('ArrowUp', ARROWS.ArrowUp), b('ArrowDown', ARROWS.ArrowDown), b('Enter', 'Enter', 'wide')];
    case 3: {
      const keys = Array.from(offer.keys).map((c) => b(c, c));
      return offer.enterToo ? [...keys, b('Enter', 'Enter', 'wide')] : keys;
    }
    case 5:
      return [...'1234567890,'.split('').map((c) => b(c, c)), b('Backspace', '\u232b'), b('Enter', 'Enter', 'wide'), b('keyboard', '\u2328', 'small')];
    default:
      return [b('ArrowLeft', ARROWS.ArrowLeft), b('ArrowRight', ARROWS.ArrowRight), b('Backspace', '\u232b'), b('Enter', 'Enter', 'wide'), b('keyboard', '\u2328', 'small')];
  }
}

let shownFor = '';

function showButtons(offer) {
  const id = JSON.stringify(offer) + language;
  if (id === shownFor) return;
  shownFor = id;
  touchKeys.replaceChildren();
  touchKeys.classList.toggle('digits', offer.kind === 5);
  for (const { key, label, kind } of buttonsFor(offer)) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = key;
    button.textContent = label;
    if (kind) button.className = kind;
    if (key !== ' ' && words()[key]) button.setAttribute('aria-label', words()[key]);
    touchKeys.appendChild(button);
  }
}

touchKeys.addEventListener('pointerdown', (e) => {
  const button = e.target.closest('button');
  if (!button) return;
  e.preventDefault();  // the device keyboard stays as it is
  if (button.dataset.key === 'keyboard') {
    openKeyboard(document.activeElement !== typing);
    return;
  }
  press(button.dataset.key);
});
// A button reached with the keyboard or a screen reader acts on a click.
touchKeys.addEventListener('click', (e) => {
  const button = e.target.closest('button');
  if (!button || e.detail !== 0) return;
  if (button.dataset.key !== 'keyboard') press(button.dataset.key);
});

function touchShown() {
  return !touchKeys.hidden;
}

export function showTouchKeys(on) {
  if (touchKeys.hidden === !on) return;
  touchKeys.hidden = !on;
  document.body.classList.toggle('touch', on);
  placeKeys();
}

// On a phone held sideways the buttons stand beside the picture, which then
// gets the whole height.
export function placeKeys() {
  const side = touchShown() && window.innerWidth > window.innerHeight && window.innerHeight < 600;
  document.body.classList.toggle('side', side);
  document.body.classList.toggle('upright', touchShown() && window.innerHeight > window.innerWidth * 1.2);
  document.body.classList.toggle('compact', window.innerWidth < 760 || window.innerHeight < 500 || !toolsFit());
  layout();
}

// The tools in a row only where the whole row fits: its width depends on
// the language of its words.
function toolsFit() {
  const tools = document.getElementById('tools');
  document.body.classList.remove('compact');
  return tools.scrollWidth <= tools.clientWidth;
}

on('wait', (offer) => {
  if (!touchShown()) return;
  showButtons(offer);
  // Names and amounts are typed with the device's keyboard; it stays open
  // until the field ends.
  const field = FIELD[offer.kind];
  if (field) {
    typing.inputMode = field;
    openKeyboard(true);
  } else {
    openKeyboard(false);
  }
});

// The buttons' place is settled before the first picture, so that nothing
// moves once the game is shown.
const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)');
if (coarse && coarse.matches) showTouchKeys(true);
else placeKeys();

export function startKeys(m, isBlocked) {
  module = m;
  blocked = isBlocked;
  window.addEventListener('touchstart', () => {
    if (!touchShown()) {
      showTouchKeys(true);
      showButtons(currentOffer());
    }
  }, { passive: true });
  window.addEventListener('resize', placeKeys);
  document.addEventListener('fullscreenchange', placeKeys);
  placeKeys();
}
