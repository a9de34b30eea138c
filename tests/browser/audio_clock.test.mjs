// The speaker's clock on the page (web/audio_clock.js), as the browser loads it: a sound the
// program makes now plays the speaker's lag from now, however long the page has been open.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { runInNewContext } from 'node:vm';

const script = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'audio_clock.js'), 'utf8');
const page = { playden: {} };
runInNewContext(script, page);
const { consoleNsAtAudioZero } = page.playden.audioClock;

test('an event made now sounds the lag from now, at any age of the page', () => {
  const kLagMs = 30, startMs = 412.7;  // the program's start on the page's clock
  const wrong = [];
  // [the page's age, s; the audio clock when it was read, s]: the audio starts late (the first
  // key) and stands still while suspended, so its reading has nothing to do with the page's age.
  const cases = [[0, 0], [0.05, 0], [15, 0.2], [15, 14.9], [600, 3.5], [3 * 3600, 42.1], [30 * 3600, 7200.3]];
  for (const [ageS, audioNowS] of cases) {
    const pageNowMs = startMs + ageS * 1000;
    const offsetNs = consoleNsAtAudioZero(pageNowMs, startMs, audioNowS, kLagMs);
    // The worklet renders console time t * 1e9 + offset at audio time t: the console's "now" comes
    // when the audio clock reaches this.
    const playsAtS = (ageS * 1e9 - offsetNs) / 1e9;
    const lateMs = (playsAtS - audioNowS) * 1000 - kLagMs;
    if (Math.abs(lateMs) > 0.001) wrong.push(`age ${ageS} s, audio ${audioNowS} s: ${lateMs.toFixed(3)} ms late`);
    // Taken again later, with both clocks run on alike, the mapping is the same.
    const again = consoleNsAtAudioZero(pageNowMs + 2500, startMs, audioNowS + 2.5, kLagMs);
    if (Math.abs(again - offsetNs) > 1000) wrong.push(`age ${ageS} s: taken again, it moved ${(again - offsetNs) / 1e6} ms`);
  }
  assert.deepEqual(wrong, []);
});
