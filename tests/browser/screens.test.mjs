// The browser edition's screens against the window's reference images (tests/golden/), pixel
// for pixel, and its keys against the PC's key codes as the window maps them.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { browserSession, expectGolden, sailWords, tileWords } from './harness.mjs';

const top = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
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
    { image: 'crawl-title', keys: ['w'] },
    { image: 'crawl-question', keys: ['w', 'Space'] },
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
// for the same keys: the cases of tests/host/pc_key_cases.h that a browser can press, which the
// native build prints (pc_key_cases_json; PLAYDEN_KEY_CASES names it under ctest). Tab is the
// page's own (page.test.mjs).
test('keys reach the program as the PC\'s key codes, as in the window', async () => {
  const printer = process.env.PLAYDEN_KEY_CASES ?? join(top, 'build', 'tests', 'host', 'pc_key_cases_json');
  const cases = JSON.parse(execFileSync(printer, { encoding: 'utf8' }));
  assert.ok(cases.length >= 30, 'the key cases were read');
  assert.equal(cases.at(-1).key, 'Escape', 'Escape comes last: it ends the editor, and Enter then works the Play again button');
  const page = await visit('?run=TILEEDIT%201');
  await page.waitForKeyWait();
  const wrong = [];
  for (const { press, typed } of cases) {
    await page.page.evaluate(() => { window.playden.page.lastKey = null; });
    await page.page.keyboard.press(press);
    const got = await page.page.evaluate(() => window.playden.page.lastKey);
    if (JSON.stringify(got) !== JSON.stringify(typed)) wrong.push(`${press}: ${JSON.stringify(got)}, not ${JSON.stringify(typed)}`);
  }
  assert.deepEqual(wrong, []);
  // Alt+Enter is the page's own, as it is the window's: full screen, never a key for the program.
  await page.page.evaluate(() => { window.playden.page.lastKey = null; });
  await page.page.keyboard.press('Alt+Enter');
  assert.equal(await page.page.evaluate(() => window.playden.page.lastKey), null);
  await page.context.close();
});
