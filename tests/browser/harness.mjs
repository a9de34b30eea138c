// What the browser tests share: build-web/ served on 127.0.0.1 at a free port, Debian's Chromium
// driven headless through playwright-core, and a page object that types real keys, waits on the
// host's own counters (never on a clock), reads the canvas's text with the PC font, and compares
// the canvas with the reference images of tests/golden/, pixel for pixel.
//
// Every wait has kDeadlineMs: a deadline that only a fault reaches, never a time the page is
// expected to take, since the machine may be busy with other work.
import { after, before } from 'node:test';
import { createRequire } from 'node:module';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import assert from 'node:assert/strict';

import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const top = join(here, '..', '..');
const site = join(top, 'build-web');
const { chromium } = createRequire(join(here, 'package.json'))('playwright-core');

export const kDeadlineMs = 90000;

// --- Reference images ---------------------------------------------------------------------
// The references are the project's own PNGs and the browser's screenshots (8-bit or less, not
// interlaced); decoded to RGBA.
const readPng = (path) => readPngBytes(readFileSync(path));
function readPngBytes(file) {
  let width = 0, height = 0, depth = 0, type = 0, palette = null;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at), kind = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') [width, height, depth, type] = [body.readUInt32BE(0), body.readUInt32BE(4), body[8], body[9]];
    if (kind === 'PLTE') palette = body;
    if (kind === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  const bits = channels * depth, stride = Math.ceil((width * bits) / 8), step = Math.max(1, bits >> 3);
  const raw = inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= step ? rows[y * stride + x - step] : 0, b = y ? rows[(y - 1) * stride + x] : 0;
      const c = x >= step && y ? rows[(y - 1) * stride + x - step] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    const y = Math.floor(i / width), x = i % width, row = y * stride;
    let pixel;
    if (depth < 8) pixel = [(rows[row + ((x * depth) >> 3)] >> (8 - depth - ((x * depth) & 7))) & ((1 << depth) - 1)];
    else pixel = [...rows.subarray(row + x * channels, row + (x + 1) * channels)];
    const rgb = type === 3 ? [...palette.subarray(pixel[0] * 3, pixel[0] * 3 + 3)] : channels >= 3 ? pixel.slice(0, 3) : [pixel[0], pixel[0], pixel[0]];
    rgba.set([...rgb, 255], i * 4);
  }
  return { width, height, rgba };
}

const golden = (name) => readPng(join(top, 'tests', 'golden', name + '.png'));

// --- The PC font, for reading the screen ----------------------------------------------------
let glyphIndex = null;
function pcFont() {
  if (glyphIndex) return glyphIndex;
  const source = readFileSync(join(top, 'build', 'generated', 'pc_font.cpp'), 'utf8');
  const glyphs = [...source.matchAll(/\{(0x[0-9A-F]{2}(?:, 0x[0-9A-F]{2}){7})\}/g)].map((m) => m[1]);
  if (glyphs.length !== 256) throw new Error('the PC font of the native build was not found');
  const index = {};
  for (let ch = 255; ch >= 0; ch--) index[glyphs[ch].replace(/0x|, /g, '')] = ch;
  return (glyphIndex = index);
}

// In the page: the screen's text read from the canvas, cell by cell (8 x 8 pixels): a cell of one
// colour is a blank; a cell of two is the character whose glyph one of them draws; anything else
// (a picture) reads as '\x01'.
function screenReader(glyphIndex) {
  // The page is not there yet when this runs: the canvas is looked up when first read.
  let canvas = null, pixels = null, seen = -1;
  const hex = (n) => n.toString(16).toUpperCase().padStart(2, '0');
  function cell(row, column) {
    const x0 = (column - 1) * 8, y0 = (row - 1) * 8, width = canvas.width;
    const colours = [];
    for (let y = 0; y < 8; y++) for (let x = 0; x < 8; x++) {
      const at = ((y0 + y) * width + x0 + x) * 4;
      const colour = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
      if (!colours.includes(colour)) colours.push(colour);
    }
    if (colours.length === 1) return ' ';
    if (colours.length > 2) return '\x01';
    for (const ink of colours) {
      let key = '';
      for (let y = 0; y < 8; y++) {
        let bits = 0;
        for (let x = 0; x < 8; x++) {
          const at = ((y0 + y) * width + x0 + x) * 4;
          if (((pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2]) === ink) bits |= 0x80 >> x;
        }
        key += hex(bits);
      }
      if (key in glyphIndex) return String.fromCharCode(glyphIndex[key]);
    }
    return '\x01';
  }
  window.playdenScreen = {
    textAt(row, column, length) {
      canvas = document.getElementById('screen');
      if (seen !== window.playden.page.frames) {
        pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        seen = window.playden.page.frames;
      }
      let text = '';
      for (let k = 0; k < length && column + k <= canvas.width / 8; k++) text += cell(row, column + k);
      return text;
    },
    rowText(row) { return this.textAt(row, 1, document.getElementById('screen').width / 8).replace(/ +$/, ''); },
    // A character drawn `scale` times its size from pixel (x, y), read from the middle of each
    // of its blocks: ' ' for one colour, '\x01' for no character.
    bigCharAt(x, y, scale) {
      canvas = document.getElementById('screen');
      const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const colourAt = (row, col) => {
        const at = ((y + row * scale + (scale >> 1)) * canvas.width + x + col * scale + (scale >> 1)) * 4;
        return (image[at] << 16) | (image[at + 1] << 8) | image[at + 2];
      };
      const colours = new Set();
      for (let row = 0; row < 8; row++) for (let col = 0; col < 8; col++) colours.add(colourAt(row, col));
      if (colours.size === 1) return ' ';
      for (const ink of colours) {
        let key = '';
        for (let row = 0; row < 8; row++) {
          let bits = 0;
          for (let col = 0; col < 8; col++) if (colourAt(row, col) === ink) bits |= 0x80 >> col;
          key += hex(bits);
        }
        if (key in glyphIndex) return String.fromCharCode(glyphIndex[key]);
      }
      return '\x01';
    },
    text() { return Array.from({ length: 25 }, (_, r) => this.rowText(r + 1)).join('\n'); },
    has(wanted) { return this.text().includes(wanted); },
  };
}

// --- The browser and the page ----------------------------------------------------------------
// One browser and one server for the test file that calls this, started before its tests and
// ended after them. `session.visit(query, lists)` opens the page as a fresh visitor would.
export function browserSession() {
  const session = {
    url: (query = '') => `http://127.0.0.1:${session.server.address().port}/${query}`,
    visit: (query, lists) => visit(session, query, lists),
  };
  before(async () => {
    if (!existsSync(join(site, 'index.html'))) throw new Error(`${site} holds no build: run ./scripts/web-build.sh`);
    session.server = await serve(site);
    session.browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-dev-shm-usage',
        '--autoplay-policy=no-user-gesture-required'],
    });
  });
  after(async () => {
    await session.browser?.close();
    session.server?.close();
  });
  return session;
}

export async function openPage(context, url) {
  const glyphs = pcFont();
  await context.addInitScript(`(${screenReader})(${JSON.stringify(glyphs)})`);
  const page = await context.newPage();
  page.setDefaultTimeout(kDeadlineMs);  // the waits that name none
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(url);
  return new PlaydenPage(page, problems);
}

class PlaydenPage {
  constructor(page, problems) {
    this.page = page;
    this.problems = problems;
  }

  keyWaits() { return this.page.evaluate(() => window.playden.page.keyWaits()); }

  // Until the program has gone to sleep waiting for a key more often than `count` times.
  async waitForKeyWait(count = 0, timeout = kDeadlineMs) {
    await this.page.waitForFunction((n) => window.playden.page.keyWaits() > n, count, { timeout, polling: 50 });
  }

  // Presses each key (playwright's names) once the program waits for it, and waits until it waits
  // for a key again.
  async press(...keys) {
    for (const key of keys) {
      const waits = await this.keyWaits();
      await this.page.keyboard.press(key);
      await this.waitForKeyWait(waits);
    }
  }

  text() { return this.page.evaluate(() => window.playdenScreen.text()); }
  textAt(row, column, length) {
    return this.page.evaluate(([r, c, n]) => window.playdenScreen.textAt(r, c, n), [row, column, length]);
  }

  async waitForText(wanted, timeout = kDeadlineMs) {
    try {
      await this.page.waitForFunction((t) => window.playdenScreen.has(t), wanted, { timeout, polling: 50 });
    } catch (error) {
      throw new Error(`"${wanted}" never came; the screen reads:\n${await this.text()}`);
    }
  }

  async canvas() {
    const shot = await this.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let binary = '';
      for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
      return { width: canvas.width, height: canvas.height, rgba: btoa(binary) };
    });
    return { ...shot, rgba: Buffer.from(shot.rgba, 'base64') };
  }

  // The character of the PC font drawn `scale` times its size with its top left at (x, y) of the
  // canvas (the activities' large letters); '' where none stands.
  async bigCharAt(x, y, scale) {
    const ch = await this.page.evaluate(([cx, cy, s]) => window.playdenScreen.bigCharAt(cx, cy, s), [x, y, scale]);
    return ch === ' ' || ch === '\x01' ? '' : ch;
  }

  // The colour of a pixel of the canvas, as 0xRRGGBB.
  async pixelAt(x, y) {
    const shot = await this.canvas();
    const at = (y * shot.width + x) * 4;
    return (shot.rgba[at] << 16) | (shot.rgba[at + 1] << 8) | shot.rgba[at + 2];
  }

  // Until `check` (async, on this page) holds, looking again every 50 ms; fails at the deadline.
  async waitUntil(check, what, timeout = kDeadlineMs) {
    const until = Date.now() + timeout;
    while (!(await check())) {
      if (Date.now() > until) throw new Error(`${what} never came; the screen reads:\n${await this.text()}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  // How many pixels of the canvas differ from the reference image `name` (its size must match).
  async pixelsOffGolden(name) {
    const [want, got] = [golden(name), await this.canvas()];
    if (want.width !== got.width || want.height !== got.height) return want.width * want.height;
    let off = 0;
    for (let i = 0; i < want.rgba.length; i += 4) {
      if (want.rgba[i] !== got.rgba[i] || want.rgba[i + 1] !== got.rgba[i + 1] || want.rgba[i + 2] !== got.rgba[i + 2]) off++;
    }
    return off;
  }
}

// --- Visits ---------------------------------------------------------------------------------
// A fresh visitor: a browser profile of its own (no storage, no offline copy), lists put in first.
async function visit(session, query = '', lists = {}) {
  const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true });
  if (Object.keys(lists).length) {
    await context.addInitScript((own) => {
      if (sessionStorage.getItem('lists-put')) return;  // once: a reload must find what the page saved
      for (const [name, words] of Object.entries(own)) localStorage.setItem('playden.words.' + name, words.join('\n') + '\n');
      sessionStorage.setItem('lists-put', '1');
    }, lists);
  }
  const page = await openPage(context, session.url(query));
  page.context = context;
  return page;
}

export async function expectGolden(page, name, timeout = kDeadlineMs) {
  const until = Date.now() + timeout;
  let off;
  while ((off = await page.pixelsOffGolden(name)) !== 0 && Date.now() < until) {
    const frames = await page.page.evaluate(() => window.playden.page.frames);
    await page.page.waitForFunction((f) => window.playden.page.frames > f, frames, { timeout: Math.max(until - Date.now(), 1) })
      .catch(() => {});
  }
  assert.equal(off, 0, `${off} pixels differ from tests/golden/${name}.png; the screen reads:\n${await page.text()}`);
}


export const kMenu = 'P L A Y D E N';

export const tileWords = ['sun', 'cat', 'dog', 'hat', 'red', 'big', 'run', 'jump', 'look', 'play', 'blue', 'tree', 'fish', 'cake',
  'milk', 'ball', 'duck', 'star', 'boat', 'frog'];
export const sailWords = ['the', 'of', 'and', 'a', 'to', 'in', 'is', 'you', 'that', 'it', 'he', 'was', 'for', 'on', 'are', 'as',
  'with', 'his', 'they', 'I', 'at', 'be', 'this', 'have', 'from', 'kindergartenteachers'];


// --- TILEHUNT, played as a child plays it ---------------------------------------------------
// TILEHUNT's boxes, watched at every new picture as a child watches them: the word each box shows
// while it is open is remembered, and the right box is the one whose word is on the target line.
function watchTilehunt() {
  const screen = window.playdenScreen, canvas = document.getElementById('screen');
  const cells = [[4, 8], [4, 28], [12, 8], [12, 28]], corners = [[16, 5], [176, 5], [16, 70], [176, 70]];
  const words = ['', '', '', ''], open = [false, false, false, false];
  const previewed = [];
  const closed = (n) => {
    const [x, y] = corners[n], data = canvas.getContext('2d').getImageData(x, y, 128, 4).data;
    const border = window.playden.page.border;
    for (let i = 0; i < data.length; i += 4) {
      if (((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) !== border) return true;
    }
    return false;
  };
  const target = () => screen.textAt(20, 18, 16).trim();
  window.playden.page.onFrame = () => {
    for (let n = 0; n < 4; n++) {
      const field = closed(n) ? '' : screen.textAt(cells[n][0], cells[n][1], 11);
      const word = field.includes('\x01') ? '' : field.trim();
      if (word && !open[n]) {
        words[n] = word;
        if (!target()) previewed.push(word);
      }
      open[n] = Boolean(word);
    }
  };
  window.tilehunt = {
    previewed,
    rightDigit() {
      const line = screen.textAt(20, 18, 23);
      for (let n = 0; n < 4; n++) {
        const wanted = words[n].length < 11 ? words[n] + '      ' : words[n];
        if (words[n] && closed(n) && line.startsWith(wanted)) return n + 1;
      }
      return 0;
    },
  };
}

// Plays TILEHUNT from its title through `sets` sets without a mistake (or until `done` says so),
// and answers the next choice with `quit`.
export async function playTilehunt(page, sets, done = async () => false) {
  await page.page.evaluate(watchTilehunt);
  await page.waitForText('Now, press a key to begin');
  await page.press('Space');
  for (let choice = 0; choice < sets * 4 && !(await done()); choice++) {
    const digit = await page.page.evaluate(() => window.tilehunt.rightDigit());
    assert.ok(digit > 0, `no box holds the target; the screen reads:\n${await page.text()}`);
    await page.press(String(digit));
  }
}


// --- The whole page ---------------------------------------------------------------------------
// The page as the browser shows it (bar, keys and all) against tests/golden/NAME.png, pixel for
// pixel; with PLAYDEN_REFRESH_GOLDEN=1 (scripts/refresh-golden.sh) the image is written instead.
export async function expectPageGolden(page, name) {
  const path = join(top, 'tests', 'golden', name + '.png');
  const shot = await page.page.screenshot();
  if (process.env.PLAYDEN_REFRESH_GOLDEN) {
    writeFileSync(path, shot);
    return;
  }
  const [want, got] = [readPng(path), readPngBytes(shot)];
  let off = want.width * want.height;
  if (got.width === want.width && got.height === want.height) {
    off = 0;
    for (let i = 0; i < want.rgba.length; i += 4) {
      if (want.rgba[i] !== got.rgba[i] || want.rgba[i + 1] !== got.rgba[i + 1] || want.rgba[i + 2] !== got.rgba[i + 2]) off++;
    }
  }
  if (off === 0) return;
  // As the native golden check does: the page as it is now, beside the reference, to look at.
  const actualDir = process.env.PLAYDEN_GOLDEN_ACTUAL_DIR ?? join(top, 'build', 'golden-actual');
  mkdirSync(actualDir, { recursive: true });
  const actual = join(actualDir, name + '-ACTUAL.png');
  writeFileSync(actual, shot);
  assert.fail(`the page (${got.width}x${got.height}) differs from tests/golden/${name}.png (${want.width}x${want.height}) ` +
    `in ${off} pixels; it is now ${actual}`);
}
