// The page's own texts in the two languages of the game: the toolbar, the
// notes, the questions and the failure box, and what a screen reader says
// of the page's parts. German is the page's own (index.html is written in
// it); the toolbar's "Deutsch | English" switches the page at once, while
// the game's screens and their buttons follow at the next key wait.

const TEXTS = {
  de: {
    // Elements of index.html by id: their text, or their label (aria-label).
    text: {
      menu: '\u2630 Menü',
      fullscreen: 'Vollbild',
      download: 'Spielstand herunterladen',
      load: 'Spielstand laden',
      reload: 'Neu laden',
      'ask-no': 'Abbrechen',
      turn: 'Quer gehalten wird das Bild größer.',
    },
    label: { screen: 'Spielbildschirm', touchkeys: 'Tasten', rows: 'Bildschirm', typing: 'Eingabe', choice: 'Auswahl' },
    description: 'Korven: Pferderennen und Rennstall für ein bis vier Spieler an einer Tastatur, im Browser und ohne Netz spielbar.',
    downloaded: 'Der Spielstand wurde heruntergeladen.',
    storeRefused: 'Der Browser hat das Speichern abgelehnt (privates Fenster oder kein Platz): der Spielstand ist nicht gespeichert.',
    notLoadedBecause: (reason) => 'Nicht geladen: ' + reason + ' Der bisherige Spielstand bleibt.',
    replaceGame: 'Der geladene Spielstand ersetzt das Spiel, das hier läuft. Jetzt laden?',
    loadAnswer: 'Laden',
    notLoaded: 'Nicht geladen. Der bisherige Spielstand bleibt.',
    loaded: 'Der Spielstand wurde geladen.',
    notLoadedStoreRefused: 'Nicht geladen: der Browser hat das Speichern abgelehnt. Der bisherige Spielstand bleibt.',
    temporary: 'Dieses Fenster speichert nur vorübergehend (privates Fenster?): der Spielstand geht verloren, wenn das Fenster geschlossen wird.',
    stopped: 'Das Spiel ist gespeichert. Sie können das Fenster jetzt schließen.',
    otherTab: 'Das Spiel ist schon in einem anderen Fenster geöffnet. Es geht hier weiter, sobald jenes geschlossen ist.',
    noStorage: 'Dieser Browser lässt die Seite nichts speichern (privates Fenster?): das Spiel kann nicht gespeichert werden.',
    pageIncomplete: 'Die Seite konnte nicht vollständig geladen werden. Bitte neu laden.',
    gameFault: 'Das Spiel wurde wegen eines Fehlers beendet. Der zuletzt gespeicherte Spielstand bleibt erhalten.',
    damagedZip: (name) => 'Die Zip-Datei ' + name + ' ist beschädigt oder keine Zip-Datei.',
    // The touch buttons' words (keys.js), by the key they press.
    // What the screen reader is told (reader.js): the keys of a wait by
    // its kind (any key, menu across, menu down, a name, an amount), the
    // keys of a question, and the race track's starters.
    readerKeys: ['Weiter mit einer Taste.', 'Wählen mit Pfeil links und rechts, Eingabe nimmt die Wahl.',
      'Wählen mit Pfeil hoch und runter, Eingabe nimmt die Wahl.', '', 'Namen tippen, Eingabe schließt ab.', 'Betrag tippen, Eingabe schließt ab.'],
    readerChoice: (keys, enterToo) => 'Tasten: ' + keys.join(', ') + (enterToo ? ' oder Eingabe.' : '.'),
    readerTrack: 'Rennbahn',
    readerLane: (letter, name, lane, steps) => letter + ' ' + name + ': Bahn ' + lane + ', noch ' + steps + ' Schritte bis zum Ziel',
    readerArrived: (letter, name) => letter + ' ' + name + ': im Ziel',
    keys: { any: 'Weiter', ArrowLeft: 'links', ArrowRight: 'rechts', ArrowUp: 'hoch', ArrowDown: 'runter', Backspace: 'Rücktaste', keyboard: 'Tastatur' },
  },
  en: {
    text: {
      menu: '\u2630 Menu',
      fullscreen: 'Full screen',
      download: 'Download save',
      load: 'Load save',
      reload: 'Reload',
      'ask-no': 'Cancel',
      turn: 'Turned sideways, the picture is larger.',
    },
    label: { screen: 'Game screen', touchkeys: 'Keys', rows: 'Screen', typing: 'Input', choice: 'Choice' },
    description: 'Korven: horse racing and a racing stable for one to four players at one keyboard, in the browser and offline.',
    downloaded: 'The save has been downloaded.',
    storeRefused: 'The browser refused to save (private window or no space left): the game is not saved.',
    notLoadedBecause: (reason) => 'Not loaded: ' + reason + ' The current save is kept.',
    replaceGame: 'The loaded save replaces the game running here. Load it now?',
    loadAnswer: 'Load',
    notLoaded: 'Not loaded. The current save is kept.',
    loaded: 'The save has been loaded.',
    notLoadedStoreRefused: 'Not loaded: the browser refused to save it. The current save is kept.',
    temporary: 'This window stores only temporarily (a private window?): the save is lost when the window is closed.',
    stopped: 'The game is saved. You can close the window now.',
    otherTab: 'The game is already open in another window. It will continue here once that one is closed.',
    noStorage: 'This browser does not let the page store anything (a private window?): the game cannot be saved.',
    pageIncomplete: 'The page could not be loaded completely. Please reload.',
    gameFault: 'The game stopped because of an error. The last saved game is kept.',
    damagedZip: (name) => 'The zip file ' + name + ' is damaged or not a zip file.',
    readerKeys: ['Any key goes on.', 'Choose with the left and right arrows, Enter takes the choice.',
      'Choose with the up and down arrows, Enter takes the choice.', '', 'Type a name, Enter ends it.', 'Type an amount, Enter ends it.'],
    readerChoice: (keys, enterToo) => 'Keys: ' + keys.join(', ') + (enterToo ? ' or Enter.' : '.'),
    readerTrack: 'Race track',
    readerLane: (letter, name, lane, steps) => letter + ' ' + name + ': lane ' + lane + ', ' + steps + ' steps to the finish',
    readerArrived: (letter, name) => letter + ' ' + name + ': at the finish',
    keys: { any: 'Continue', ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down', Backspace: 'Backspace', keyboard: 'Keyboard' },
  },
};

export const LANGUAGES = Object.keys(TEXTS);

// The language the player chose last on this device, else the first of the
// browser's languages that the game speaks, else German.
export function firstLanguage() {
  try {
    const kept = localStorage.getItem('korven-sprache');
    if (LANGUAGES.includes(kept)) return kept;
  } catch (e) {}
  for (const tag of navigator.languages || [navigator.language || '']) {
    const l = String(tag).toLowerCase().split('-')[0];
    if (LANGUAGES.includes(l)) return l;
  }
  return 'de';
}

let language = 'de';
const followers = [];

// The table of a language, for the buttons that follow the game's one.
export const wordsIn = (l) => TEXTS[l];

// A text of the page in its language; a text with parts takes them.
export function say(name, ...parts) {
  const t = TEXTS[language][name];
  return typeof t === 'function' ? t(...parts) : t;
}

// `f` is called after every switch, to word again what it shows.
export function onLanguage(f) {
  followers.push(f);
}

function showWords() {
  const words = TEXTS[language];
  document.documentElement.lang = language;
  for (const [id, t] of Object.entries(words.text)) document.getElementById(id).textContent = t;
  for (const [id, t] of Object.entries(words.label)) document.getElementById(id).setAttribute('aria-label', t);
  document.querySelector('meta[name="description"]').content = words.description;
  // In English the English manual comes first.
  const handbook = document.getElementById('handbook');
  const manual = document.getElementById('manual');
  if (language === 'en') handbook.before(manual);
  else manual.before(handbook);
}

export function setPageLanguage(l) {
  if (!(l in TEXTS)) return;
  const changed = l !== language;
  language = l;
  if (l !== 'de' || changed) showWords();
  if (changed) followers.forEach((f) => f());
}
