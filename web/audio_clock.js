// Where the console's clock stands on the audio clock. The program's clock counts from the host's
// start (`startMs` on the page's clock, performance.now()); the worklet renders, at audio time t
// seconds, the console's time t * 1e9 + offset nanoseconds. The speaker plays `lagMs` behind the
// console, as the window's does, so that an event the program queues now still sounds whole.
// Read at one moment: the page's clock then (`pageNowMs`) and the audio clock then (`audioNowS`).
(function (clock) {
  'use strict';
  clock.consoleNsAtAudioZero = (pageNowMs, startMs, audioNowS, lagMs) =>
    (pageNowMs - startMs - lagMs) * 1e6 - audioNowS * 1e9;
})(typeof module === 'object' ? module.exports : (playden.audioClock = {}));
