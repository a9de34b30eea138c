// The browser edition's speaker, measured at the audio output, and its start with no network
// after one visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { browserSession, expectGolden, kDeadlineMs, openPage } from './harness.mjs';

const session = browserSession();
const { visit } = session;

// The buzz is timed at the output, on a page open for 15 s: the speaker's clock must hold to the
// console's however long the page has been open.
test('the speaker: SAILREAD\'s buzz for a miss is 50 Hz and sounds when the program plays it', async (t) => {
  const page = await visit('?run=SAILREAD%201&probe');
  await page.waitForText('Now, press a key to begin');
  await page.page.waitForFunction(() => window.playden.page.audioProbe);
  await page.page.waitForFunction(() => performance.now() > 15000, null, { timeout: 60000, polling: 200 });
  await page.press('Space');
  const waits = await page.keyWaits();
  await page.page.keyboard.press('x');
  // Watched in the page every 20 ms: the analyser holds the last 0.68 s of the output and the buzz
  // lasts about 1 s, so the first reading that hears it holds its start, and the first one with
  // 150 ms of silence after it holds its end. The pitch is read where it is loudest.
  const heard = await page.page.waitForFunction(() => {
    const sound = window.playden.page.audioProbe(), buzz = (window.heardBuzz ??= { fromMs: null, rms: 0, hz: 0 });
    if (buzz.fromMs === null) buzz.fromMs = sound.loudFromMs;
    if (sound.rms > buzz.rms) Object.assign(buzz, { rms: sound.rms, hz: sound.hz });
    if (buzz.fromMs !== null && sound.loudUntilMs !== null && sound.atMs - sound.loudUntilMs > 150) {
      return { ...buzz, untilMs: sound.loudUntilMs };
    }
    return null;
  }, null, { polling: 20, timeout: kDeadlineMs }).then((handle) => handle.jsonValue(), () => null);
  const { lastKeyStamp: keyMs, lastSound: played } = await page.page.evaluate(() => window.playden.page);
  const figures = `the key at ${keyMs.toFixed(0)} ms, the program's buzz ${played.fromMs.toFixed(0)}-${played.untilMs.toFixed(0)} ms`;
  assert.ok(heard, `no buzz was heard after the key (${figures})`);
  const late = [heard.fromMs - keyMs, heard.untilMs - played.untilMs];
  const said = `heard ${heard.fromMs.toFixed(0)}-${heard.untilMs.toFixed(0)} ms, ${figures}`;
  t.diagnostic(said);
  assert.ok(late[0] >= 0 && late[0] <= 100, `the buzz started ${late[0].toFixed(0)} ms after the key: ${said}`);
  assert.ok(Math.abs(late[1]) <= 100, `the buzz ended ${late[1].toFixed(0)} ms after the program ended it: ${said}`);
  assert.equal(played.hz, 50);
  assert.ok(Math.abs(heard.hz - 50) < 3, `the buzz measured ${heard.hz.toFixed(1)} Hz`);
  await page.waitForKeyWait(waits);
  await page.page.waitForFunction(() => window.playden.page.audioProbe().state === 'suspended', null, { timeout: kDeadlineMs });
  await page.context.close();
});

test('after one visit the page starts with no network', async () => {
  const page = await visit();
  await page.waitForKeyWait();
  await page.page.waitForFunction(() => navigator.serviceWorker.controller || navigator.serviceWorker.ready.then(() => true));
  await page.page.evaluate(() => navigator.serviceWorker.ready);
  await page.page.waitForFunction(async () => (await caches.keys()).length > 0 &&
    (await (await caches.open((await caches.keys())[0])).keys()).length >= 10);
  await page.context.setOffline(true);
  await page.page.reload();
  await page.waitForKeyWait();
  await expectGolden(page, 'launcher-menu');
  await page.context.close();
});

test('the Sound button turns the sound off, and a later visit remembers it', async () => {
  const page = await visit('?run=SAILREAD%201&probe');
  await page.waitForText('Now, press a key to begin');
  await page.page.waitForFunction(() => window.playden.page.audioProbe);
  await page.page.click('#sound');
  assert.equal(await page.page.textContent('#sound'), 'Sound: off');
  await page.page.reload();
  await page.waitForText('Now, press a key to begin');
  await page.page.waitForFunction(() => window.playden.page.audioProbe);
  assert.equal(await page.page.textContent('#sound'), 'Sound: off');
  await page.press('Space');
  const waits = await page.keyWaits();
  await page.page.keyboard.press('x');  // a miss: the buzz, unheard
  await page.waitForKeyWait(waits);
  assert.equal((await page.page.evaluate(() => window.playden.page.audioProbe())).state, 'suspended');
  await page.context.close();
});

// A synthesizer that never arrives, or one that fails in the worklet: the page says that the sound
// is off, and the game plays on.
for (const [fault, answer] of [
  ['is not found', { status: 404, body: 'not here' }],
  ['is broken', { status: 200, contentType: 'application/wasm', body: Buffer.from('not a module') }],
]) {
  test(`when the synthesizer ${fault}, the page says the sound is off and the game goes on`, async () => {
    const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 } });
    await context.route('**/synth.wasm', (route) => route.fulfill(answer));
    const page = await openPage(context, session.url('?run=SAILREAD%201'));
    await page.waitForText('Now, press a key to begin');
    await page.page.waitForFunction(() => document.getElementById('message').textContent.startsWith('Sound is off: '));
    await page.press('Space');
    await page.press('x');  // a miss: the buzz, unheard
    assert.ok((await page.text()).length > 0);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}
