// The picture fills the room at the screen sizes people use: at least 70 %
// of the limiting side, as a whole multiple of the picture or drawn at the
// next one and shrunk smoothly, so that strokes stay even. The tools stand
// in one row on laptops and desktops, in a menu on phones, and in the menu
// wherever the row would be cut off. A phone held upright has large
// buttons below the picture and the hint to turn it.
// KORVEN_SCREENSHOTS=FOLDER keeps a screenshot of each.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { start, open, waitFor, phone, phoneUpright } from './harness.mjs';

const desktop = (width, height) => ({ viewport: { width, height, deviceScaleFactor: 1 }, userAgent: '' });
const screens = [
  ['small-800x600', desktop(800, 600)],
  ['laptop-1280x800', desktop(1280, 800)],
  ['laptop-1366x768', desktop(1366, 768)],
  ['desktop-1920x1080', desktop(1920, 1080)],
  ['phone-sideways', phone],
  ['phone-upright', phoneUpright],
];

test('the picture fills the room on laptops, desktops and phones held either way', { timeout: 120000 }, async () => {
  const b = await start('sizes');
  try {
    for (const [label, device] of screens) {
      const page = await b.newPage();
      if (device.userAgent) await page.emulate(device);
      else await page.setViewport(device.viewport);
      await open(page, b.url);
      await waitFor(page, 'M A R V E N T A');
      const m = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        const bar = document.getElementById('bar').getBoundingClientRect();
        const tools = document.getElementById('tools');
        return { width: r.width, height: r.height, bar: bar.height, menu: getComputedStyle(document.getElementById('menu')).display !== 'none',
          cut: tools.scrollWidth > tools.clientWidth, scale: window.korven.stats().scale };
      });
      const { width: W, height: H } = device.viewport;
      // The limiting side is the one that the picture's shape meets first.
      const fill = W / H > 640 / 400 ? m.height / H : m.width / W;
      assert.ok(fill >= 0.7, `${label}: the picture takes ${(fill * 100).toFixed(0)} % of the limiting side`);
      assert.ok(Number.isInteger(m.scale.drawn) && m.scale.drawn >= 1, `${label}: drawn at ${m.scale.drawn}`);
      assert.ok(m.scale.shown <= m.scale.drawn && m.scale.shown / m.scale.drawn > 0.5,
        `${label}: shown at ${m.scale.shown} from ${m.scale.drawn}`);
      if (m.scale.shown === m.scale.drawn) assert.ok(Number.isInteger(m.scale.shown));
      assert.ok(m.bar <= 40, `${label}: the tools take one row (${m.bar} px)`);
      if (W >= 1280 || device.viewport.isMobile) assert.equal(m.menu, device.viewport.isMobile === true, `${label}: the tools in a menu on a phone only`);
      if (!m.menu) assert.ok(!m.cut, `${label}: the row of tools is cut off`);
      if (device.viewport.isMobile) {
        // Held upright the room below the picture is used: large buttons
        // down where the thumb is, and the hint that sideways the picture
        // is larger.
        const keys = await page.evaluate(() => ({
          buttons: [...document.querySelectorAll('#touchkeys button')].map((b) => b.getBoundingClientRect().toJSON()),
          hint: document.getElementById('turn')?.getBoundingClientRect().height || 0,
        }));
        if (device.viewport.isLandscape) {
          assert.equal(keys.hint, 0, `${label}: no hint to turn the phone`);
        } else {
          assert.ok(keys.buttons.length > 0 && keys.buttons.every((k) => k.height >= 80), `${label}: buttons of ${keys.buttons.map((k) => k.height)} px`);
          const lowest = Math.max(...keys.buttons.map((k) => k.bottom));
          assert.ok(lowest >= 0.9 * H, `${label}: the buttons end at ${lowest} of ${H} px`);
          assert.ok(keys.hint > 0, `${label}: the hint to turn the phone`);
        }
      }
      if (process.env.KORVEN_SCREENSHOTS) await page.screenshot({ path: join(process.env.KORVEN_SCREENSHOTS, `${label}.png`) });
      await page.close();
    }
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
