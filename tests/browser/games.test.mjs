// The games in the browser edition, from the launcher's menu and back: a TILEHUNT set, a
// SAILREAD pass, a PARCEL1 turn, a PARCEL3 chooser step, a question of small letters (Q2), a
// CRAWL1 letter, a RACER step, a question each of Y1, SCALES and POND, a command no program
// answers, and a game that fails.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { browserSession, kDeadlineMs, kMenu, openPage, playTilehunt, tileWords } from './harness.mjs';

const session = browserSession();
const { visit } = session;

// Picks a game from the menu with its letter, lets `play` play it from its title on, quits it
// with `quit` where it waits for an answer, and sees the menu again.
async function fromTheMenu(letter, play, quit = '+') {
  const page = await visit();
  await page.waitForKeyWait();
  await page.press(letter);
  await play(page);
  await page.press(quit);
  await page.waitForText(kMenu);
  await page.context.close();
}

// The numbers a PARCEL information line shows after its label.
const number = (row, label) => Number((row.match(new RegExp(label + ' +(\\d+)')) || [])[1]);
const kParcelHelp = "Spacebar = power; 'G' = Go; '+' = quit";

// The screen's colours as the canvas shows them.
const kBlue = 0x0000AA, kCyan = 0x55FFFF, kMagenta = 0xFF55FF, kWhite = 0xFFFFFF;
const colourAt = ({ width, rgba }, x, y) => {
  const at = (y * width + x) * 4;
  return (rgba[at] << 16) | (rgba[at + 1] << 8) | rgba[at + 2];
};
// Right at the first try: the first star of row 1 is filled, white in its middle.
const firstStarFilled = (shot) => colourAt(shot, 87, 3) === kWhite;

// A picture of a program's own text art (one character a pixel: . c m w), as its rows.
const top = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const artRows = (path) => readFileSync(join(top, path), 'utf8').split('\n').filter(Boolean);
// How many times `rows` stands whole along pixel row y of the screen, side by side.
function picturesAlong(shot, rows, y) {
  const ink = { '.': kBlue, c: kCyan, m: kMagenta, w: kWhite };
  const stands = (x) => rows.every((line, dy) => [...line].every((c, dx) => colourAt(shot, x + dx, y + dy) === ink[c]));
  let found = 0;
  for (let x = 0; x + rows[0].length <= shot.width; x++) {
    if (stands(x)) {
      found++;
      x += rows[0].length - 1;
    }
  }
  return found;
}

describe('the games from the menu and back', () => {
  test('a TILEHUNT set', () => fromTheMenu('k', async (page) => {
    await playTilehunt(page, 1);
    assert.equal((await page.page.evaluate(() => window.tilehunt.previewed)).length, 8, 'a set previews four words, the next four more');
  }));

  test('a SAILREAD pass', () => fromTheMenu('g', async (page) => {
    await page.waitForText('Now, press a key to begin');
    await page.press('Space');
    const words = new Set();
    for (let n = 0; n < 26; n++) {
      words.add((await page.textAt(12, 1, 40)).trim());
      await page.press('+');
    }
    assert.equal(words.size, 26, 'each of the 26 words came once');
    // The last word known, the ending's walk goes by and a new game shows its first word.
    assert.match(await page.textAt(12, 1, 40), /\S/);
  }, 'Escape'));

  test('a PARCEL1 turn', () => fromTheMenu('o', async (page) => {
    await page.waitForText('Press any key to start!');
    await page.press('Space');
    await page.waitForText(kParcelHelp);
    const needed = number(await page.textAt(18, 1, 31), 'Power needed :');
    assert.ok(needed > 0);
    // By twos: one press short of the power needed is near enough, as a child would count.
    for (let current = 0; current < needed - 1;) {
      await page.press('Space');
      current = number(await page.textAt(20, 1, 31), 'Power current:');
    }
    const waits = await page.keyWaits();
    await page.page.keyboard.press('g');
    await page.waitForText('Yippee! Hooray!');
    await page.waitForKeyWait(waits);  // the next turn
    assert.equal(number(await page.textAt(20, 1, 31), 'Power current:'), 0);
  }));

  test('a PARCEL3 chooser step', () => fromTheMenu('q', async (page) => {
    await page.waitForText('Press any key to start!');
    await page.press('Space');
    await page.waitForText('Press spacebar to change state');
    const first = await page.textAt(16, 1, 40);
    await page.press('Space');
    const second = await page.textAt(16, 1, 40);
    assert.notEqual(second, first, 'the spacebar walks to the next state');
    await page.press('g');
    await page.waitForText(kParcelHelp);
    assert.equal(await page.textAt(16, 1, 40), second, 'the turn goes to the state chosen');
  }));

  test('a question of Q2, small letters', () => fromTheMenu('b', async (page) => {
    await page.waitForText('Press a key to start');
    await page.press('Space');
    await page.waitForText('Press this letter!');
    // The letter, eight times the font's size in the middle of the screen.
    const letter = await page.page.evaluate(() => window.playdenScreen.bigCharAt(128, 56, 8));
    assert.match(letter, /^[a-z]$/);
    // Answered with its capital: either case is right. The first star fills.
    await page.press(letter.toUpperCase());
    await page.page.waitForFunction(() => {
      const canvas = document.getElementById('screen');
      const [r, g, b] = canvas.getContext('2d').getImageData(87, 3, 1, 1).data;
      return r > 200 && g > 200 && b > 200;
    }, null, { timeout: kDeadlineMs });
    assert.equal(await page.textAt(20, 1, 40), '           Press this letter!           ');
  }));

  test('a CRAWL1 letter', () => fromTheMenu('w', async (page) => {
    await page.waitForText('Press a key to start');
    await page.press('Space');
    await page.waitForText('What comes next?');
    await page.press('b');
    // B's segment grew where the head was: bright cyan in place of the magenta face.
    const shot = await page.canvas();
    const at = (70 * shot.width + 54) * 4;
    assert.deepEqual([...shot.rgba.subarray(at, at + 3)], [0x55, 0xff, 0xff]);
  }));

  // RACER's road sign (its letter four times the font's size) and the child's car, as
  // racer/racer.h places them; the car's magenta body starts two pixels into its picture.
  const kRaceSign = { x: 144, y: 72, scale: 4 };
  const childCarAt = async (page, step) => {
    const x = 16 + 24 * step + 2, y = 129 + 8;
    return (await page.pixelAt(x, y)) === 0xFF55FF && (await page.pixelAt(x - 1, y)) !== 0xFF55FF;
  };

  test('a RACER step', () => fromTheMenu('x', async (page) => {
    await page.waitForText('Press a key to start');
    // The race waits for a key only until the blue car's next step, so it is watched on the
    // screen, not by the key waits.
    await page.page.keyboard.press('Space');
    let sign = '';
    await page.waitUntil(async () => (sign = await page.bigCharAt(kRaceSign.x, kRaceSign.y, kRaceSign.scale)) !== '' &&
      await childCarAt(page, 0), 'a sign at the start of the race');
    assert.match(sign, /^[A-Z]$/, 'the first sign shows a letter');
    await page.page.keyboard.press(sign.toLowerCase());
    await page.waitUntil(() => childCarAt(page, 1), 'the car a step on');
    await page.waitUntil(async () => ![sign, ''].includes(await page.bigCharAt(kRaceSign.x, kRaceSign.y, kRaceSign.scale)),
      'a new sign');
  }));

  test('a Y1 question, counted off the canvas', () => fromTheMenu('s', async (page) => {
    await page.waitForText('Press a key to start');
    await page.press('Space');
    await page.waitForText('How many?');
    // The things stand in cells of 32 x 32 pixels, 9 across and 3 down from (16, 24), one at most
    // a cell: a cell with anything but the blue background across its middle row holds one.
    const { width, rgba } = await page.canvas();
    const isBackground = (x, y) => rgba[(y * width + x) * 4] === 0 && rgba[(y * width + x) * 4 + 2] === 0xaa;
    let things = 0;
    for (let row = 0; row < 3; row++) {
      for (let column = 0; column < 9; column++) {
        const left = 16 + 32 * column, middle = 24 + 32 * row + 12;
        for (let x = left; x < left + 32; x++) {
          if (!isBackground(x, middle)) {
            things++;
            break;
          }
        }
      }
    }
    assert.ok(things >= 1 && things <= 9, `${things} things`);
    await page.press(String(things));
    // Right at the first try: the first star of row 1 is filled (white in its middle), and the
    // next question asks.
    await page.waitForText('How many?');
    const after = await page.canvas();
    const firstStarMiddle = (3 * after.width + 87) * 4;
    assert.deepEqual([...after.rgba.subarray(firstStarMiddle, firstStarMiddle + 3)], [0xff, 0xff, 0xff], 'the first star is filled');
  }));

  test('a SCALES question, weighed off the canvas', () => fromTheMenu('y', async (page) => {
    await page.waitForText('Press a key to start');
    await page.press('Space');
    await page.waitForText('<- left    = same    right ->');
    // The first questions hold equal blocks (magenta inside a white edge) in the pans, hung from
    // the beam's ends either side of the post in the middle; the post's wedge and the hooks are
    // the same both sides. So the side with more magenta above the pans' rims holds more blocks.
    const shot = await page.canvas();
    let left = 0, right = 0;
    for (let y = 8; y < 104; y++) {
      for (let x = 0; x < shot.width; x++) {
        if (colourAt(shot, x, y) !== kMagenta) continue;
        if (x < 160) left++;
        else if (x > 160) right++;
      }
    }
    assert.ok(left > 0 && right > 0, `blocks in both pans (${left} and ${right} pixels)`);
    await page.press(left > right ? 'ArrowLeft' : left < right ? 'ArrowRight' : '=');
    await page.waitForText('Which side is heavier?');
    assert.ok(firstStarFilled(await page.canvas()), 'the first star is filled');
  }));

  test('a POND question, the frogs left counted off the canvas', () => fromTheMenu('z', async (page) => {
    await page.waitForText('Press a key to start');
    // The frogs sit, some leap into the water one by one, and then the question waits.
    await page.press('Space');
    await page.waitForText('lily pads?');
    // The frogs still sitting: the frog's own picture, its top at pixel row 108, on a pad whose
    // top is at row 126 (every pad stays, its frog gone or not).
    const shot = await page.canvas();
    const pads = picturesAlong(shot, artRows('pond/art/pad.txt'), 126);
    const left = picturesAlong(shot, artRows('pond/art/frog.txt'), 108);
    assert.ok(pads >= 2 && pads <= 9 && left <= pads, `${left} frogs left on ${pads} pads`);
    await page.press(String(left));
    await page.waitForText('lily pads?');
    assert.ok(firstStarFilled(await page.canvas()), 'the first star is filled');
  }));

  // Every letter of the menu has a program, so a command no program answers comes only from the
  // page's own address. The page starts it as the launcher starts a child: the command
  // interpreter's words on the text screen, which then stays, since nothing comes after it.
  for (const command of ['Q7', 'pond']) {
    test(`?run=${command}, which no program answers: the command interpreter's complaint stays`, async () => {
      const page = await visit(`?run=${command}`);
      await page.page.locator('#again').waitFor({ state: 'visible' });
      await page.waitForText(`sh: 1: ${command}: not found`);
      assert.equal(await page.text(), `sh: 1: ${command}: not found` + '\n'.repeat(24), 'the complaint alone, on its first row');
      await page.context.close();
    });
  }

  // A child that fails from the menu is held by the same rule as one that is not found: here
  // TILEHUNT with a word list too short to play.
  test('a game that fails from the menu: its last screen stays 3 s by itself, then the menu', async () => {
    const page = await visit('', { 'TILE1.WRD': tileWords.slice(0, 5) });
    await page.waitForKeyWait();
    // The page's own times of the pictures: when the error first shows, and the menu after it.
    await page.page.evaluate(([menu, error]) => {
      const seen = (window.failureSeen = {});
      window.playden.page.onFrame = () => {
        if (seen.at === undefined && window.playdenScreen.has(error)) seen.at = performance.now();
        if (seen.at !== undefined && seen.menuAt === undefined && window.playdenScreen.has(menu)) seen.menuAt = performance.now();
      };
    }, [kMenu, 'Error type  62']);
    await page.page.keyboard.press('k');
    await page.page.waitForFunction(() => window.failureSeen.menuAt !== undefined, null, { timeout: kDeadlineMs });
    const { at, menuAt } = await page.page.evaluate(() => window.failureSeen);
    // The hold is timed from just before the error's picture, so a busy machine may take a little
    // off its 3 s here, but never seconds; the upper bound tells a hold that ends by itself from
    // one that waits for a key.
    assert.ok(menuAt - at > 2500 && menuAt - at < 30000, `the error stays 3 s (${Math.round(menuAt - at)} ms)`);
    await page.context.close();
  });
});

test('on a touch screen, the key row plays', async () => {
  const context = await session.browser.newContext({ viewport: { width: 800, height: 600 }, hasTouch: true, isMobile: true });
  const page = await openPage(context, session.url());
  await page.waitForKeyWait();
  assert.equal(await page.page.isVisible('#keys'), true, 'the key row shows where there is no keyboard');
  await page.page.tap('#keys button:text-is("K")');
  await page.waitForText('Now, press a key to begin');
  await context.close();
});

