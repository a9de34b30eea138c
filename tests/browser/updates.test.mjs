// A new build reaches a family that has the page already: served as web spaces often serve
// (browsers may keep each file for 10 minutes), the page is opened, the build changes, and the new
// build comes with the page's next opening, never under a game that is running.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, readFileSync, writeFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../web/serve.mjs';
import { browserSession, openPage } from './harness.mjs';

const top = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const session = browserSession();
const kReady = 'A new version is ready: it starts the next time the page opens.';

// A build as scripts/web-build.sh finishes it: the offline worker made again over the changed files.
function rebuild(folder) {
  const built = readFileSync(join(folder, 'sw.js'), 'utf8');
  const files = [...built.matchAll(/^ {2}'\.\/([^']*)': '/gm)].map((m) => m[1] || 'index.html');
  writeFileSync(join(folder, 'sw.js'), execFileSync('python3', [join(top, 'web/make_worker.py'), join(top, 'web/sw.js'), folder, ...files]));
  assert.notEqual(readFileSync(join(folder, 'sw.js'), 'utf8'), built);
}

test('a new build comes with the next opening of the page, and a page already open plays on', async () => {
  const folder = await mkdtemp(join(tmpdir(), 'playden-site-'));
  cpSync(join(top, 'build-web'), folder, { recursive: true });
  const server = await serve(folder, 0, { cacheControl: 'max-age=600' });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 } });
  const build = (page) => page.page.evaluate(() => window.playdenBuild ?? 1);
  const message = (page) => page.page.textContent('#message');
  try {
    const old = await openPage(context, url);
    await old.waitForKeyWait();
    await old.page.waitForFunction(async () => (await navigator.serviceWorker.ready).active.state === 'activated');
    await old.page.reload();
    await old.waitForKeyWait();
    assert.ok(await old.page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker keeps the page');
    assert.equal(await message(old), '');

    // The new build: its page script tells itself apart; every other file is as before, and the
    // browser holds the old page script in its HTTP cache.
    appendFileSync(join(folder, 'playden.js'), '\nwindow.playdenBuild = 2;\n');
    rebuild(folder);

    // Reloaded, the page still starts on the build it has, finds the new one and says so.
    await old.page.reload();
    await old.waitForKeyWait();
    assert.equal(await build(old), 1);
    await old.page.waitForFunction((text) => document.getElementById('message').textContent === text, kReady, { timeout: 30000 });
    // What it fetches now is still of its own build.
    assert.equal(await old.page.evaluate(async () => (await (await fetch('playden.js')).text()).includes('playdenBuild')), false);

    // A new tab opens on the new build, and has nothing to announce.
    const fresh = await openPage(context, url);
    await fresh.page.waitForFunction(() => window.playdenBuild === 2, null, { timeout: 30000 });
    await fresh.waitForKeyWait();
    assert.equal(await message(fresh), '');

    // The tab that was open plays on with what it started with.
    await old.press('k');
    await old.waitForText('Now, press a key to begin');
    assert.equal(await build(old), 1);
    assert.deepEqual(await old.page.evaluate(() => window.playden.page.errors), []);

    // Reloaded, it has the new build too; nothing of the old one is left in the cache.
    await old.page.reload();
    await old.waitForKeyWait();
    assert.equal(await build(old), 2);
    const kept = await old.page.evaluate(async () => {
      const names = (await caches.keys()).filter((name) => name.startsWith('playden-'));
      const script = await (await caches.match('./playden.js')).text();
      return { names, new: script.includes('playdenBuild = 2') };
    });
    assert.equal(kept.names.length, 1, `caches: ${kept.names}`);
    assert.ok(kept.new, 'the cache holds the new page script');
    assert.deepEqual([...old.problems, ...fresh.problems], []);
  } finally {
    await context.close();
    server.close();
    await rm(folder, { recursive: true, force: true });
  }
});
