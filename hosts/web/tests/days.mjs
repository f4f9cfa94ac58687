// Stable days with no action, as play.mjs plays a week, up to any screen:
// "0" at every main menu, a key for every message, ZURÜCK at the market
// and the auction, whatever the days' draws bring.
import assert from 'node:assert/strict';
import { pressUntil } from './play.mjs';

const has = (screen, t) => screen.includes(t);

// Ends on the first screen that passes the check; returns it.
export async function playDaysUntil(d, done) {
  const end = Date.now() + 60000;
  for (;;) {
    assert.ok(Date.now() < end, 'the days take too long');
    const screen = await d.settled();
    if (done(screen)) return screen;
    const away = (s) => s !== screen;
    if (has(screen, 'BITTE WÄHLEN') && has(screen, '(0) KEINE AKTION')) {
      await pressUntil(d, '0', away);
    } else if ((has(screen, 'P F E R D E M A R K T') || has(screen, 'P F E R D E A U K T I O N')) && has(screen, 'ZURÜCK')) {
      await d.press('ArrowLeft');
      await pressUntil(d, 'Enter', away);
    } else if (has(screen, 'Bitte Taste drücken')) {
      await pressUntil(d, 'Space', away);
    } else {
      await new Promise((r) => setTimeout(r, 50));
    }
  }
}
