// The browser edition's speaker, measured at the audio output, and its start with no network
// after one visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { browserSession, expectGolden, kDeadlineMs, openPage } from './harness.mjs';

const session = browserSession();
const { visit } = session;

test('the speaker: SAILREAD\'s buzz for a miss is 50 Hz', async () => {
  // The page makes its synthesizer's worklet once the worklet's code and the synthesizer have
  // loaded, which a busy machine may delay past the first sound: the miss waits for it, told by
  // the worklet's constructor.
  const context = await session.browser.newContext({ viewport: { width: 1024, height: 768 } });
  await context.addInitScript(() => {
    const Made = window.AudioWorkletNode;
    if (!Made) return;
    window.AudioWorkletNode = class extends Made {
      constructor(...args) {
        super(...args);
        window.speakerWorkletMade = true;
      }
    };
  });
  const page = await openPage(context, session.url('?run=SAILREAD%201&probe'));
  page.context = context;
  await page.waitForText('Now, press a key to begin');
  await page.press('Space');
  await page.page.waitForFunction(() => window.playdenAudioProbe && window.speakerWorkletMade);
  // The analyser holds the last 0.68 s of the output, and the buzz lasts about 1 s: the loudest
  // reading over its time is the one most filled with it (the pitch ignores the silence around).
  // The page keeps the loudest reading from the miss until the buzz has left the analyser, or
  // until the sound is put to sleep: a busy machine may render the output late, so that it sleeps
  // (3 s after the buzz by the page's clock) with the buzz's tail still in the analyser, which
  // then keeps it.
  await page.page.evaluate(() => {
    const heard = (window.heardBuzz = { loudest: { rms: 0, hz: 0 }, last: null, readings: 0, over: false });
    const timer = setInterval(() => {
      const sound = window.playdenAudioProbe();
      heard.last = sound;
      heard.readings++;
      if (sound.state === 'running' && sound.rms > heard.loudest.rms) heard.loudest = sound;
      if (heard.loudest.rms > 0.02 && (sound.rms < 0.02 || sound.state !== 'running')) {
        heard.over = true;
        clearInterval(timer);
      }
    }, 20);
  });
  const waits = await page.keyWaits();
  await page.page.keyboard.press('x');
  await page.page.waitForFunction(() => window.heardBuzz.over, null, { timeout: kDeadlineMs }).catch(() => {});
  const heard = await page.page.evaluate(() => window.heardBuzz);
  assert.ok(heard.over, `the buzz did not come and go: ${JSON.stringify(heard)}`);
  assert.ok(Math.abs(heard.loudest.hz - 50) < 3, `the buzz measured ${heard.loudest.hz.toFixed(1)} Hz`);
  await page.waitForKeyWait(waits);
  await page.page.waitForFunction(() => window.playdenAudioProbe().state === 'suspended', null, { timeout: kDeadlineMs });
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
  await page.page.waitForFunction(() => window.playdenAudioProbe);
  await page.page.click('#sound');
  assert.equal(await page.page.textContent('#sound'), 'Sound: off');
  await page.page.reload();
  await page.waitForText('Now, press a key to begin');
  await page.page.waitForFunction(() => window.playdenAudioProbe);
  assert.equal(await page.page.textContent('#sound'), 'Sound: off');
  await page.press('Space');
  const waits = await page.keyWaits();
  await page.page.keyboard.press('x');  // a miss: the buzz, unheard
  await page.waitForKeyWait(waits);
  assert.equal((await page.page.evaluate(() => window.playdenAudioProbe())).state, 'suspended');
  await page.context.close();
});
