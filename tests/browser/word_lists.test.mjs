// Word lists in the browser edition: made in the editor, kept over a reload and dealt by the
// game; moved in and out as files, and only what the games can play moved in; every list replaced
// still in the list menu; kept in the tab when the browser's storage refuses them; and never lost
// to a closed tab or to another tab editing the same list.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

import { browserSession, openPage, playTilehunt, tileWords } from './harness.mjs';

const session = browserSession();
const { visit } = session;

const listText = (words) => words.join('\n') + '\n';
const stored = (page, name) => page.page.evaluate((n) => localStorage.getItem('playden.words.' + n), name);
const message = (page) => page.page.textContent('#message');

// Imports files through the page's Import button and returns what the page then says.
async function importFiles(page, files) {
  await page.page.evaluate(() => { document.getElementById('message').textContent = ''; });
  const [chooser] = await Promise.all([page.page.waitForEvent('filechooser'), page.page.click('#import')]);
  await chooser.setFiles(files.map(([name, bytes]) => ({ name, mimeType: 'text/plain', buffer: Buffer.from(bytes) })));
  await page.page.waitForFunction(() => document.getElementById('message').textContent !== '');
  return message(page);
}

async function exportEntry(page, entry) {
  await page.page.selectOption('#list', entry);
  const [download] = await Promise.all([page.page.waitForEvent('download'), page.page.click('#export')]);
  assert.equal(download.suggestedFilename(), entry);
  return readFileSync(await download.path());
}

// The editor's status line: two rows, a long message broken between them.
async function waitForStatus(page, wanted) {
  try {
    await page.page.waitForFunction((w) => {
      const screen = window.playdenScreen;
      return `${screen.rowText(20)} ${screen.rowText(21)}`.replace(/\s+/g, ' ').includes(w);
    }, wanted, { timeout: 30000, polling: 50 });
  } catch {
    throw new Error(`"${wanted}" never came; the screen reads:\n${await page.text()}`);
  }
}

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
    assert.equal((await exportEntry(page, 'SAIL2.WRD')).toString('latin1'), 'red\nblue\n');

    const owls = tileWords.map((w) => 'owl' + w);
    const said = await importFiles(page, [['tile3.wrd', listText(owls)], ['notes.txt', 'x']]);
    assert.match(said, /Imported TILE3\.WRD/);
    assert.match(said, /notes\.txt is not one of the word lists/);
    assert.equal(await stored(page, 'TILE3.WRD'), listText(owls));
    await page.context.close();
  });

  test('an import the games could not play is refused, naming why, and the list stays as it was', async () => {
    const page = await visit('', { 'TILE1.WRD': tileWords, 'SAIL1.WRD': [] });
    await page.waitForKeyWait();
    const cases = [
      ['TILE1.WRD', '', /it is empty/],
      ['TILE1.WRD', ' \r\n\t\n', /it is empty/],
      ['TILE1.WRD', listText(tileWords).replace('cat', 'c\x00t\x02'), /not text: it holds control bytes/],
      ['TILE1.WRD', Buffer.from(listText(tileWords), 'utf16le'), /UTF-16 text without a byte-order mark/],
      ['TILE1.WRD', listText(tileWords.slice(0, 19)), /holds 19 words; TILEHUNT needs 20/],
      // Ctrl-Z ends the file: the words after it are not read.
      ['TILE1.WRD', listText(tileWords.slice(0, 10)) + '\x1a' + listText(tileWords.slice(10)), /holds 10 words/],
      // Quotes enclose a comma: "a,b" is one word.
      ['TILE1.WRD', tileWords.slice(0, 18).join(',') + ',"x,y"\n', /holds 19 words/],
      ['TILE1.WRD', listText(['hippopotamus', ...tileWords.slice(1)]), /word 1 \(hippopotamus\) is longer than the 11 letters/],
      ['TILE1.WRD', listText([...tileWords.slice(0, 19), ' cat']), /words 2 and 20 are both "cat"/],
      ['SAIL1.WRD', listText(tileWords), /holds 20 words; SAILREAD needs 26/],
    ];
    for (const [name, bytes, why] of cases) {
      const said = await importFiles(page, [[name, bytes]]);
      assert.match(said, new RegExp(`${name} was not imported: .*${why.source}.*${name} is as it was`), JSON.stringify(String(bytes)));
    }
    assert.equal(await stored(page, 'TILE1.WRD'), listText(tileWords));
    assert.equal(await stored(page, 'SAIL1.WRD'), '\n');
    assert.equal(await stored(page, 'TILE1.BAK'), null, 'nothing was written');
    await page.context.close();
  });

  test('a UTF-16 list with a mark comes in as UTF-8; Put back swaps it with the previous list, both exported', async () => {
    const page = await visit('', { 'TILE1.WRD': tileWords });
    await page.waitForKeyWait();
    const words = ['café', 'naïve', ...tileWords.slice(2)];
    const utf8 = Buffer.from(listText(words).replace(/\n/g, '\r\n'), 'utf8');
    assert.match(await importFiles(page, [['TILE1.WRD', Buffer.concat([Buffer.from([0xff, 0xfe]),
      Buffer.from(utf8.toString('utf8'), 'utf16le')])]]), /Imported TILE1\.WRD.*TILE1\.BAK/);
    assert.equal(await stored(page, 'TILE1.WRD'), utf8.toString('latin1'));
    assert.equal(await stored(page, 'TILE1.BAK'), listText(tileWords));
    const entries = await page.page.$$eval('#list option', (options) => options.map((o) => o.value));
    assert.ok(entries.includes('TILE1.BAK'), `the menu shows ${entries.join(' ')}`);

    await page.page.selectOption('#list', 'TILE1.WRD');
    await page.page.click('#put-back');
    assert.match(await message(page), /TILE1\.WRD is its previous list again/);
    assert.equal(await stored(page, 'TILE1.WRD'), listText(tileWords));
    assert.deepEqual(await exportEntry(page, 'TILE1.BAK'), utf8, 'the list put aside is exported whole');
    assert.equal((await exportEntry(page, 'TILE1.WRD')).toString('latin1'), listText(tileWords));
    assert.ok(await page.page.isEnabled('#put-back'), 'Put back again undoes it');

    // The editor reads the list put back.
    await page.page.goto(session.url('?run=TILEEDIT%201'));
    await page.waitForKeyWait();
    assert.match(await page.text(), / 1 sun /);
    await page.context.close();
  });

  test('closing the tab asks while the editor holds unsaved work, and only then', async () => {
    const page = await visit('?run=TILEEDIT%201', { 'TILE1.WRD': tileWords });
    await page.waitForKeyWait();
    await page.press('z', 'e', 'b', 'r', 'a', 'Enter');
    // A fresh profile's storage is not promised to last: the page says so before the first save.
    await page.page.waitForFunction(() => /may not keep your word lists.*Export/.test(document.getElementById('message').textContent));
    const dialogs = [];
    page.page.on('dialog', (dialog) => {
      dialogs.push(dialog.type());
      return dialogs.length === 1 ? dialog.dismiss() : dialog.accept();
    });
    await Promise.all([page.page.waitForEvent('dialog'), page.page.close({ runBeforeUnload: true })]);
    assert.deepEqual(dialogs, ['beforeunload']);
    assert.ok(!page.page.isClosed(), 'staying keeps the page');
    await page.press('F2');
    await waitForStatus(page, 'Saved.');
    await Promise.all([page.page.waitForEvent('close'), page.page.close({ runBeforeUnload: true })]);
    assert.deepEqual(dialogs, ['beforeunload'], 'nothing unsaved: the tab closes without asking');
    await page.context.close();
  });

  test('a second tab saving a list the first one changed is told so, and overwrites nothing', async () => {
    const first = await visit('?run=TILEEDIT%201', { 'TILE1.WRD': tileWords });
    const second = await openPage(first.context, session.url('?run=TILEEDIT%201'));
    await first.waitForKeyWait();
    await second.waitForKeyWait();
    await first.page.bringToFront();
    await first.press('z', 'e', 'b', 'r', 'a', 'Enter', 'F2');
    await waitForStatus(first, 'Saved. The old list is in TILE1.BAK.');
    await second.page.bringToFront();
    await second.press('w', 'h', 'a', 'l', 'e', 'Enter', 'F2');
    await waitForStatus(second, 'TILE1.WRD was changed by another program.');
    assert.equal(await stored(second, 'TILE1.WRD'), listText(['zebra', ...tileWords.slice(1)]));
    await second.press('n');
    await waitForStatus(second, 'Saved as TILE1.NEW.');
    assert.equal(await stored(second, 'TILE1.WRD'), listText(['zebra', ...tileWords.slice(1)]), 'the first tab\'s list stands');
    assert.equal(await stored(second, 'TILE1.BAK'), listText(tileWords));
    // The first tab's menu shows the list saved beside, and exports it.
    await first.page.bringToFront();
    await first.page.waitForFunction(() => [...document.querySelectorAll('#list option')].some((o) => o.value === 'TILE1.NEW'));
    assert.equal((await exportEntry(first, 'TILE1.NEW')).toString('latin1'), listText(['whale', ...tileWords.slice(1)]));
    await first.context.close();
  });

  test('a list the storage refuses is a failed save, stays in the tab over a reload until exported, and the page says so', async () => {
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
    assert.match(await message(page), /TILE2\.WRD.*Export/s);
    // The program heard of a failure, and the storage's own list is as it was: still the sample.
    assert.equal(await stored(page, 'TILE2.WRD'), null, 'the storage was not written');
    assert.equal(await stored(page, 'TILE2.BAK'), null, 'nor a backup');
    // The tab's copy is the editor's own list: saving again is refused again, not taken for
    // another program's change.
    await page.press('F2');
    const again = await page.text();
    assert.doesNotMatch(again, /changed by another\s+program/);
    assert.match(again, /Not saved/);
    // Leaving the editor, the list is no longer the program's but the tab's: a reload keeps it, and
    // the tab asks before it goes.
    await page.press('Escape');
    await page.page.keyboard.press('n');
    await page.page.waitForSelector('#again', { state: 'visible' });
    const dialogs = [];
    page.page.on('dialog', (dialog) => { dialogs.push(dialog.type()); return dialog.accept(); });
    await page.page.goto(session.url('?run=TILEEDIT%202'));
    assert.deepEqual(dialogs, ['beforeunload']);
    await page.waitForKeyWait();
    assert.match(await page.text(), / 1 whale /, 'the editor reads the list the tab kept');
    assert.match(await message(page), /TILE2\.WRD is kept only in this tab.*export/s);
    assert.match((await exportEntry(page, 'TILE2.WRD')).toString('latin1'), /^whale$/m, 'Export saves the list the storage refused');
    assert.equal(await page.page.evaluate(() => sessionStorage.getItem('playden.held.TILE2.WRD')), null, 'exported: no longer held');

    // With room again, a save keeps as the backup the list the storage last kept (the sample),
    // not the one that only this tab held.
    await page.page.evaluate(() => {
      for (const key of Object.keys(localStorage)) if (key.startsWith('filler')) localStorage.removeItem(key);
    });
    await page.page.focus('#screen');  // back from the list menu to the program
    await page.press('w', 'a', 'l', 'r', 'u', 's', 'Enter', 'F2');
    await waitForStatus(page, 'Saved. The old list is in TILE2.BAK.');
    const sample = readFileSync(new URL('../../words/TILE2.WRD', import.meta.url)).toString('latin1');
    assert.equal(await stored(page, 'TILE2.BAK'), sample);
    assert.match(await stored(page, 'TILE2.WRD'), /^walrus\n/);
    await page.context.close();
  });
});
