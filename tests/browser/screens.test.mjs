// The browser edition's screens against the window's reference images (tests/golden/), pixel
// for pixel, and its keys against the PC's key codes as the window maps them.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';

import { browserSession, expectGolden, sailWords, tileWords } from './harness.mjs';

const session = browserSession();
const { visit } = session;

describe('the screens are the window\'s, pixel for pixel', () => {
  const cases = [
    { image: 'launcher-menu', keys: [] },
    { image: 'launcher-menu-banner', query: '?run=PLAYDEN%20Welcome,%20Sam!', keys: [] },
    { image: 'launcher-closing', keys: ['Escape'] },
    { image: 'tilehunt-title', keys: ['k'] },
    { image: 'sailread-title', keys: ['g'] },
    { image: 'parcel-title-1', keys: ['o'] },
    { image: 'parcel-title-2', keys: ['p'] },
    { image: 'parcel-title-3', keys: ['q'] },
    { image: 'parcel-title-4', keys: ['r'] },
    { image: 'tileedit-list', query: '?run=TILEEDIT%201', lists: { 'TILE1.WRD': tileWords }, keys: ['ArrowDown', 'ArrowRight'] },
    { image: 'tileedit-editing', query: '?run=TILEEDIT%201', lists: { 'TILE1.WRD': tileWords },
      keys: ['ArrowDown', 'ArrowDown', 'Enter', 'ArrowLeft', 'o'] },
    { image: 'tileedit-refusal', query: '?run=TILEEDIT%201', lists: { 'TILE1.WRD': tileWords }, keys: ['c', 'a', 't', 'Enter', 'F2'] },
    { image: 'sailedit-list', query: '?run=SAILEDIT%201', lists: { 'SAIL1.WRD': sailWords }, keys: ['End'] },
  ];
  for (const c of cases) {
    test(c.image, async () => {
      const page = await visit(c.query, c.lists);
      await page.waitForKeyWait();
      // Each key once the program waits for it; the last one's screen is what is compared.
      for (const [n, key] of c.keys.entries()) {
        const waits = await page.keyWaits();
        await page.page.keyboard.press(key);
        if (n < c.keys.length - 1) await page.waitForKeyWait(waits);
      }
      await expectGolden(page, c.image);
      assert.deepEqual(page.problems, []);
      await page.context.close();
    });
  }
});

// Real key presses, as Chromium gives them to the page, against the codes the window host gives
// for the same keys (tests/host/host_test.cpp, KeyCodes): [keys held and pressed, code, character].
// Tab is the page's own (page.test.mjs).
test('keys reach the program as the PC\'s key codes, as in the window', async () => {
  const x = 0x100;
  const cases = [
    ['Enter', 13], ['Backspace', 8],
    ['ArrowUp', x | 72], ['ArrowDown', x | 80], ['ArrowLeft', x | 75], ['Shift+ArrowRight', x | 77],
    ['Control+ArrowRight', x | 116], ['Home', x | 71], ['End', x | 79], ['PageUp', x | 73], ['PageDown', x | 81],
    ['Insert', x | 82], ['Delete', x | 83], ['F1', x | 59], ['F2', x | 60], ['F10', x | 68], ['Shift+F1', x | 84],
    ['Control+F1', x | 94], ['Alt+F1', x | 104], ['Control+Enter', 10], ['Control+Backspace', 127],
    ['Control+a', 1], ['Control+Shift+Z', 26], ['Alt+a', x | 30], ['Alt+m', x | 50], ['Alt+1', x | 120], ['Alt+0', x | 129],
    ['a', 0, 'a'], ['Shift+A', 0, 'A'], ['+', 0, '+'], [' ', 0, ' '], ['Shift+Digit1', 0, '!'],
    ['Escape', 27],  // last: it ends the editor, and Enter then works the Play again button
  ];
  const page = await visit('?run=TILEEDIT%201');
  await page.waitForKeyWait();
  const wrong = [];
  for (const [keys, code, character] of cases) {
    await page.page.evaluate(() => { window.playdenPage.lastKey = null; });
    await page.page.keyboard.press(keys === ' ' ? 'Space' : keys);
    const got = await page.page.evaluate(() => window.playdenPage.lastKey);
    const want = { code, codePoint: character ? character.codePointAt(0) : 0 };
    if (JSON.stringify(got) !== JSON.stringify(want)) wrong.push(`${keys}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
  }
  assert.deepEqual(wrong, []);
  // Alt+Enter is the page's own, as it is the window's: full screen, never a key for the program.
  await page.page.evaluate(() => { window.playdenPage.lastKey = null; });
  await page.page.keyboard.press('Alt+Enter');
  assert.equal(await page.page.evaluate(() => window.playdenPage.lastKey), null);
  await page.context.close();
});
