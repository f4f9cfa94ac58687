// The lobby in the player's language: his choice as the game's page keeps
// it, else the browser's languages.
const TEXTS = {
  de: {
    title: 'Korven – Spielserver',
    about: 'Ein Spiel für bis zu vier Spieler, jeder an seinem eigenen Gerät. Wer ein neues Spiel anlegt, ist sein Gastgeber und bekommt die Einladungen für die anderen.',
    new: 'Neues Spiel',
  },
  en: {
    title: 'Korven – game server',
    about: 'A game for up to four players, each on his own device. Whoever starts a new game is its host and gets the invitations for the others.',
    new: 'New game',
  },
};
const $ = (id) => document.getElementById(id);

function firstLanguage() {
  try {
    const kept = localStorage.getItem('korven-sprache');
    if (kept in TEXTS) return kept;
  } catch (e) {}
  for (const tag of navigator.languages || [navigator.language || '']) {
    const l = String(tag).toLowerCase().split('-')[0];
    if (l in TEXTS) return l;
  }
  return 'de';
}

function show(l) {
  document.documentElement.lang = l;
  document.title = TEXTS[l].title;
  $('about').textContent = TEXTS[l].about;
  $('new').textContent = TEXTS[l].new;
  for (const k of Object.keys(TEXTS)) $('lang-' + k).setAttribute('aria-pressed', String(k === l));
}

document.addEventListener('DOMContentLoaded', () => {
  show(firstLanguage());
  for (const l of Object.keys(TEXTS)) {
    $('lang-' + l).addEventListener('click', () => {
      try {
        localStorage.setItem('korven-sprache', l);
      } catch (e) {}
      show(l);
    });
  }
});
