// Word lists in the browser edition: made in the editor, kept over a reload and dealt by the
// game; moved in and out as files; and kept in the page when the browser's storage refuses them.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { browserSession, playTilehunt, tileWords } from './harness.mjs';

const session = browserSession();
const { visit } = session;

describe('word lists in the browser', () => {
  test('a word edited in TILEEDIT is kept over a reload and dealt by TILEHUNT', async () => {
    const page = await visit('?run=TILEEDIT%201', { 'TILE1.WRD': tileWords });
    await page.waitForKeyWait();
    await page.press('z', 'e', 'b', 'r', 'a', 'Enter', 'F2');
    await page.page.reload();
    await page.waitForKeyWait();
    assert.match(await page.text(), /zebra/, 'the editor shows the saved word after a reload');
    await page.page.goto(session.url());
    await page.waitForKeyWait();
    await page.press('k');
    await playTilehunt(page, 5, async () => (await page.page.evaluate(() => window.tilehunt.previewed)).includes('zebra'));
    const previewed = await page.page.evaluate(() => window.tilehunt.previewed);
    assert.ok(previewed.includes('zebra'), `TILEHUNT dealt ${previewed.join(' ')}`);
    assert.ok(!previewed.includes('sun'), 'the word it replaced is gone');
    await page.context.close();
  });

  test('a list is exported as a file and imported back', async () => {
    const page = await visit('', { 'SAIL2.WRD': ['red', 'blue'] });
    await page.waitForKeyWait();
    await page.page.selectOption('#list', 'SAIL2.WRD');
    const [download] = await Promise.all([page.page.waitForEvent('download'), page.page.click('#export')]);
    assert.equal(download.suggestedFilename(), 'SAIL2.WRD');
    assert.equal(readFileSync(await download.path(), 'latin1'), 'red\nblue\n');

    const [chooser] = await Promise.all([page.page.waitForEvent('filechooser'), page.page.click('#import')]);
    await chooser.setFiles([{ name: 'tile3.wrd', mimeType: 'text/plain', buffer: Buffer.from('owl\nfox\n') },
      { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('x') }]);
    await page.page.waitForFunction(() => /Imported TILE3\.WRD/.test(document.getElementById('message').textContent) ||
      /notes\.txt/.test(document.getElementById('message').textContent));
    assert.equal(await page.page.evaluate(() => localStorage.getItem('playden.words.TILE3.WRD')), 'owl\nfox\n');
    await page.context.close();
  });

  test('a list the storage refuses stays in the page, and the editor and the page say so', async () => {
    const page = await visit('?run=TILEEDIT%202');
    await page.waitForKeyWait();
    // Fill the browser's storage to its limit, as a full disk or a strict private mode leaves it.
    await page.page.evaluate(() => {
      const block = 'x'.repeat(1 << 20);
      for (let n = 0; ; n++) {
        try { localStorage.setItem('filler' + n, block); } catch { break; }
      }
      for (let size = 1 << 19; size > 0; size >>= 1) {
        try { localStorage.setItem('filler-tail' + size, 'x'.repeat(size)); } catch { /* next size */ }
      }
    });
    await page.press('w', 'h', 'a', 'l', 'e', 'Enter', 'F2');
    assert.match(await page.text(), /Not saved/);
    assert.match(await page.page.textContent('#message'), /TILE2\.WRD.*Export/s);
    await page.page.selectOption('#list', 'TILE2.WRD');
    const [download] = await Promise.all([page.page.waitForEvent('download'), page.page.click('#export')]);
    assert.match(readFileSync(await download.path(), 'latin1'), /^whale$/m, 'Export saves the list the storage refused');
    await page.context.close();
  });
});
