// The page around the picture: the keyboard's way through it, what can be read on it, and its
// layout on phones, tablets and laptops (the whole page against tests/golden/page-*.png).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { browserSession, expectPageGolden, openPage } from './harness.mjs';

const session = browserSession();
const { visit } = session;

// What has the focus, and whether a ring shows it: an outline at least 2 px wide.
const focused = () => {
  const element = document.activeElement, style = getComputedStyle(element);
  const ring = style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
  return { what: element.id || element.textContent.trim(), ring };
};

test('Tab and Shift+Tab move between the screen and the controls, each ringed; the games never get them', async () => {
  const page = await visit();
  await page.waitForKeyWait();
  assert.equal((await page.page.evaluate(focused)).what, 'screen');
  const stops = [];
  for (let n = 0; n < 8; n++) {
    await page.page.keyboard.press('Tab');
    stops.push(await page.page.evaluate(focused));
  }
  assert.deepEqual(stops.map((s) => s.what), ['TILEEDIT 1', 'SAILEDIT 1', 'list', 'export', 'import', 'sound', 'keys-button', 'full-screen']);
  for (let n = 0; n < 7; n++) await page.page.keyboard.press('Shift+Tab');
  stops.push(await page.page.evaluate(focused));
  await page.page.keyboard.press('Shift+Tab');
  stops.push(await page.page.evaluate(focused));
  assert.deepEqual(stops.slice(8).map((s) => s.what), ['TILEEDIT 1', 'screen']);
  assert.deepEqual(stops.filter((s) => !s.ring), [], 'every stop shows a ring');
  assert.equal(await page.page.evaluate(() => window.playden.page.lastKey), null, 'no Tab reached the program');
  assert.equal(await page.keyWaits(), 1);

  // Enter works the control that has the focus, and the game does not see it.
  for (let n = 0; n < 6; n++) await page.page.keyboard.press('Tab');
  assert.equal((await page.page.evaluate(focused)).what, 'sound');
  await page.page.keyboard.press('Enter');
  assert.equal(await page.page.textContent('#sound'), 'Sound: off');
  assert.equal(await page.page.evaluate(() => window.playden.page.lastKey), null);
  // The Sound button hands the keys back to the screen, where a letter goes to the game.
  assert.equal((await page.page.evaluate(focused)).what, 'screen');
  await page.press('k');
  await page.waitForText('Now, press a key to begin');
  assert.deepEqual(page.problems, []);
  await page.context.close();
});

// WCAG's contrast ratio of two sRGB colours.
function contrast(a, b) {
  const lum = (c) => c.map((v) => v / 255).map((v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4))
    .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
  const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

test('text and links stand out from what is behind them by 4.5:1 at least', async (t) => {
  const page = await visit('?run=SAILREAD%201');
  await page.waitForKeyWait();
  // A message, and a visited link, as a family meets them.
  await page.page.evaluate(() => { document.getElementById('message').textContent = 'A new version is ready.'; });
  const pairs = await page.page.evaluate(() => {
    const rgb = (text) => text.match(/[\d.]+/g).slice(0, 4).map(Number);
    const behind = (element) => {
      for (let e = element; e; e = e.parentElement) {
        const colour = rgb(getComputedStyle(e).backgroundColor);
        if (colour.length < 4 || colour[3] === 1) return colour.slice(0, 3);
      }
      return [255, 255, 255];
    };
    return [...document.querySelectorAll('#bar p, #bar a, #message, button, select')].filter((e) => e.getClientRects().length)
      .map((e) => ({ what: e.id || e.tagName.toLowerCase() + ' ' + e.textContent.trim().slice(0, 12), ink: rgb(getComputedStyle(e).color).slice(0, 3), paper: behind(e) }));
  });
  const low = [];
  for (const { what, ink, paper } of pairs) {
    const ratio = contrast(ink, paper);
    t.diagnostic(`${what}: ${ratio.toFixed(1)}:1`);
    if (ratio < 4.5) low.push(`${what}: rgb(${ink}) on rgb(${paper}) is ${ratio.toFixed(2)}:1`);
  }
  assert.ok(pairs.length >= 8);
  assert.deepEqual(low, []);
  await page.context.close();
});

// [name, viewport, touch screen, the picture's CSS size]: the picture at whole steps where two
// fit (the laptop, the tablet), else the largest 4:3 that fits (the phones).
describe('on every screen the picture comes first, and fingers can hit the keys', () => {
  const cases = [
    ['page-phone-portrait', 390, 844, true, [390, 292]],
    ['page-phone-landscape', 844, 390, true, [506, 379]],
    ['page-tablet', 820, 1180, true, [640, 480]],
    ['page-laptop', 1366, 768, false, [640, 480]],
  ];
  for (const [name, width, height, touch, picture] of cases) {
    test(name, async () => {
      const context = await session.browser.newContext({ viewport: { width, height }, hasTouch: touch, isMobile: touch });
      const page = await openPage(context, session.url());
      await page.waitForKeyWait();
      const seen = await page.page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        const targets = [...document.querySelectorAll('button, select')].filter((e) => e.getClientRects().length)
          .map((e) => [e.textContent.trim().slice(0, 8), e.getBoundingClientRect()]);
        return {
          picture: [box.width, box.height], keys: !document.getElementById('keys').hidden,
          small: targets.filter(([, r]) => r.width < 40 || r.height < 40).map(([what, r]) => `${what} ${r.width}x${r.height}`),
        };
      });
      assert.deepEqual(seen.picture, picture);
      // On its side, a screen's height is what is short: the picture keeps most of it.
      if (width > height) assert.ok(seen.picture[1] >= 0.6 * height, `the picture takes ${seen.picture[1]} of ${height} px`);
      assert.equal(seen.keys, touch, 'a touch screen shows the key row');
      assert.deepEqual(seen.small, []);
      await expectPageGolden(page, name);
      await context.close();
    });
  }
});
