// A tablet by touch alone: a tap on the picture is the key the program named for that place, the
// key row offers the keys the running program takes (an activity's answers at its question), and a
// word is typed in a field over it that opens the tablet's own keyboard.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { browserSession, kMenu, openPage } from './harness.mjs';

const session = browserSession();
const tablet = { viewport: { width: 820, height: 1180 }, hasTouch: true, isMobile: true };

// Where a point of the picture (in its own pixels) is on the page.
function pagePoint(page, x, y) {
  return page.page.evaluate(([px, py]) => {
    const canvas = document.getElementById('screen');
    const rect = canvas.getBoundingClientRect();
    return { x: rect.left + ((px + 0.5) * rect.width) / canvas.width, y: rect.top + ((py + 0.5) * rect.height) / canvas.height };
  }, [x, y]);
}
async function tapPicture(page, x, y) {
  const point = await pagePoint(page, x, y);
  const waits = await page.keyWaits();
  await page.page.touchscreen.tap(point.x, point.y);
  return waits;
}
const keyRow = (page) => page.page.$$eval('#keys button', (buttons) => buttons.map((b) => b.textContent));

test('a child starts TILEHUNT by tapping K, begins with a tap and chooses a box by tapping it', async () => {
  const context = await session.browser.newContext(tablet);
  const page = await openPage(context, session.url());
  await page.waitForText(kMenu);
  await page.waitForKeyWait();
  assert.deepEqual((await keyRow(page)).slice(0, 3), ['A', 'B', 'C'], 'the menu offers its letters');
  const letters = await page.textAt(18, 1, 40);
  await tapPicture(page, letters.indexOf('K') * 8 + 4, 17 * 8 + 4);
  await page.waitForText('Now, press a key to begin');
  await page.waitForKeyWait(await tapPicture(page, 300, 190));
  // The boxes are up and the game waits for a choice: box 3, by a tap on its middle, opens with
  // its word in it.
  await page.page.waitForFunction(() => !window.playdenScreen.has('press a key'));
  assert.deepEqual(await keyRow(page), ['1', '2', '3', '4', '+', 'Esc'], 'the game offers its keys');
  const closed = await page.textAt(12, 8, 11);
  await tapPicture(page, 80, 100);
  await page.page.waitForFunction((before) => {
    const now = window.playdenScreen.textAt(12, 8, 11);
    return now !== before && /[a-z]/.test(now);
  }, closed);
  await context.close();
});

test('a parent edits a list on a tablet: the field takes the word, and Y on the key row saves it', async () => {
  const context = await session.browser.newContext(tablet);
  const page = await openPage(context, session.url('?run=TILEEDIT%201'));
  await page.waitForText('F2 saves, Esc leaves');
  await page.waitForKeyWait();
  assert.equal(await page.page.isVisible('#word-field'), false, 'no field while nothing is typed');
  let waits = await page.keyWaits();
  await page.page.tap('#keys button:text-is("Enter")');
  await page.waitForKeyWait(waits);
  const field = page.page.locator('#word-field');
  await field.waitFor({ state: 'visible' });
  // The field stands over the word: on the picture's row 18, from column 6.
  const [box, over] = [await field.boundingBox(), await pagePoint(page, 5 * 8, 17 * 8)];
  assert.ok(Math.abs(box.x - over.x) < 2 && Math.abs(box.y - over.y) < 2, `the field is at ${JSON.stringify(box)}`);
  await field.tap();
  for (let i = 0; i < 12; i++) await field.press('Backspace');
  await field.fill('owl');
  await page.page.waitForFunction(() => window.playdenScreen.has(' 1: owl'));
  waits = await page.keyWaits();
  await field.press('Enter');
  await page.waitForKeyWait(waits);
  await field.waitFor({ state: 'hidden' });
  waits = await page.keyWaits();
  await page.page.tap('#keys button:text-is("Esc")');
  await page.waitForText('Save changes? (Y/N)');
  assert.deepEqual(await keyRow(page), ['Y', 'N', 'Esc'], 'the question offers its answers');
  await page.page.tap('#keys button:text-is("Y")');
  await page.page.waitForFunction(() => (localStorage.getItem('playden.words.TILE1.WRD') || '').startsWith('owl\n'));
  await context.close();
});

// The activities from the menu by touch alone: a tap on the key row's letter starts one, a tap on
// its Space passes the title, and at the first question the row offers the keys that answer it.
const digits = [...'0123456789'];
for (const [letter, program, question, answers] of [
  ['A', 'Q1', 'Press this letter!', [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ']],
  ['S', 'Y1', 'How many?', digits],
  ['Y', 'SCALES', 'Which side is heavier?', ['\u2190', '=', '\u2192']],
  ['Z', 'POND', 'lily pads?', digits],
]) {
  test(`${program}'s question (the menu's ${letter}) offers its answers on the key row`, async () => {
    const context = await session.browser.newContext(tablet);
    const page = await openPage(context, session.url());
    await page.waitForText(kMenu);
    await page.waitForKeyWait();
    await page.page.tap(`#keys button:text-is("${letter}")`);
    await page.waitForText('Press a key to start');
    assert.deepEqual(await keyRow(page), ['Space', '+', 'Esc'], 'the title offers the key that starts it');
    const waits = await page.keyWaits();
    await page.page.tap('#keys button:text-is("Space")');
    await page.waitForKeyWait(waits);
    await page.waitForText(question);
    assert.deepEqual(await keyRow(page), [...answers, '+', 'Esc']);
    await context.close();
  });
}
