// The page's side of the browser host (services/host/web_host.cpp): shows the console on the
// canvas, turns key presses into the PC's key codes, resumes the program when a key comes or its
// wait ends, plays the speaker through the synthesizer's audio worklet, and hands the parent's word
// lists (web/lists.js) to the program. ?run=TILEHUNT%202 starts a program other than the launcher.
(function () {
  'use strict';
  // The package's code, fetched and compiled since the page's head (index.html).
  const compiled = playden.code;
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const stage = $('stage');
  const context = canvas.getContext('2d', { alpha: false });
  const params = new URLSearchParams(location.search);
  let ready = false;  // the package is running: its exports can be called

  // What tests and the benchmark read: the host's counters, the last key passed on, the last
  // speaker event (on the page's clock, as the program made it), and a call after every new picture.
  const state = (playden.page = {
    firstFrameMs: null, frames: 0, lastFrameMs: null, border: 0, onFrame: null, lastKeyStamp: null, lastSound: null, errors: [],
    waits: 0, lastKey: null, keyWaits: () => (ready ? Module._web_key_waits() : 0),
  });

  function say(text) {
    $('message').textContent = text;
  }

  // --- The screen ---------------------------------------------------------------------------
  // As the window shows it, by the window's own rule (services/host/screen_layout.h: screenArea):
  // the picture at 4:3, a whole number of 320 x 240 steps wherever two fit, else the largest 4:3
  // that fits; the rest shows the border colour, as the CRT's overscan did. Until the package is
  // running the canvas shows nothing, and it is fitted once it is.
  let image = null;
  function fitScreen() {
    if (!ready) return;
    const ratio = window.devicePixelRatio || 1;
    const size = Module._web_screen_size(Math.floor(stage.clientWidth * ratio), Math.floor(stage.clientHeight * ratio));
    canvas.style.width = (size >>> 16) / ratio + 'px';
    canvas.style.height = (size & 0xffff) / ratio + 'px';
  }
  new ResizeObserver(fitScreen).observe(stage);

  // The page gives the screen the keys by itself with no ring round the picture; the ring shows
  // when the keyboard brings the focus there (Tab).
  const focusScreen = () => canvas.focus({ focusVisible: false });

  function present(pointer, width, height, border) {
    if (canvas.width !== width || canvas.height !== height || !image) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
    }
    image.data.set(HEAPU8.subarray(pointer, pointer + width * height * 4));
    context.putImageData(image, 0, 0);
    stage.style.background = '#' + border.toString(16).padStart(6, '0');
    state.frames++;
    state.lastFrameMs = performance.now();
    state.border = border;
    if (state.onFrame) state.onFrame();
    if (state.firstFrameMs === null) {
      state.firstFrameMs = state.lastFrameMs;
      performance.mark('playden-first-frame');
      // What can wait until the child sees the first picture.
      const later = window.requestIdleCallback || ((f) => setTimeout(f, 200));
      later(() => { audioContext(); offline(); }, { timeout: 1000 });
      focusScreen();
    }
  }

  // --- Keys ---------------------------------------------------------------------------------
  // The PC's codes, by the table the window host follows too (services/host/pc_keys.h): the
  // package is handed the key's place and name (UTF-8 in its 2 x 32 bytes at web_key_names) and
  // types what the PC typed for it, within this event. Returns what was typed, as { code: the key
  // code, or 0 and codePoint: the character }; null for a key the PC did not see.
  const encoder = new TextEncoder();
  function pcKey(e) {
    if (!ready) return null;
    const names = Module._web_key_names();
    [e.code, e.key].forEach((name, n) => {
      const at = names + 32 * n;
      const { written } = encoder.encodeInto(name, HEAPU8.subarray(at, at + 31));
      HEAPU8[at + written] = 0;
    });
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    const code = Module._web_key_press(e.shiftKey, e.ctrlKey, e.altKey, altGraph, e.metaKey);
    if (code < 0) return null;
    return { code, codePoint: code ? 0 : e.key.codePointAt(0) };
  }

  function typeKey(code, codePoint) {
    if (!ready) return;
    state.lastKey = { code, codePoint };
    Module._web_key(code, codePoint);
    wake();
    resumeAudio();
  }

  window.addEventListener('keydown', (e) => {
    if (e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement) return;
    // Tab and Shift+Tab are the page's: they move between the screen and the controls under it
    // (no game asks for Tab: the drill takes it as any key, the editors refuse it). On a control,
    // Enter and Space work the control.
    if (e.key === 'Tab') return;
    if (e.key === 'F11' || e.key === 'F12') return;  // the browser's: its full screen, its tools
    if ((e.key === 'Enter' || e.key === ' ') && e.target instanceof Element && e.target.closest('#bar button, #bar a')) return;
    if (e.key === 'Enter' && e.altKey && !e.ctrlKey) {  // the window's own key: full screen
      e.preventDefault();
      toggleFullScreen();
      return;
    }
    const key = pcKey(e);
    if (!key) return;
    e.preventDefault();  // the game's, never the page's: no scrolling, no find, no back
    state.lastKeyStamp = e.timeStamp;
    state.lastKey = key;
    wake();
    resumeAudio();
  });
  canvas.addEventListener('pointerdown', () => { canvas.focus(); resumeAudio(); });

  // Taps on the picture, the key row of a touch screen with no keyboard (the keys the running
  // program takes), and the field over a word being typed (web/touch.js).
  const touch = playden.startTouch({
    canvas, keyRow: $('keys'), typeKey, fitScreen,
    touchAt: (x, y) => { if (ready && Module._web_touch(x, y)) { wake(); resumeAudio(); } },
  });
  function showTouchKeys(show) {
    $('keys').hidden = !show;
    fitScreen();
    touch.placeField();
  }
  if (matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches) showTouchKeys(true);
  $('keys-button').addEventListener('click', () => showTouchKeys($('keys').hidden));
  // A real keyboard needs no key row.
  // (The touch screen's own keyboard, typing into the word's field, is no real keyboard.)
  window.addEventListener('keydown', function realKeyboard(e) {
    if (e.target instanceof HTMLInputElement) return;
    window.removeEventListener('keydown', realKeyboard);
    if (!$('keys').hidden && matchMedia('(pointer: coarse)').matches) showTouchKeys(false);
  });

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    focusScreen();
  }
  $('full-screen').addEventListener('click', toggleFullScreen);

  // --- Waiting ------------------------------------------------------------------------------
  // The program waits in a promise: a key or its deadline resolves it. A wait of 0 ms goes
  // through a message channel, which the browser does not hold back as it holds short timers.
  let pending = null, timer = 0;
  function wake() {
    if (!pending) return;
    const resolve = pending;
    pending = null;
    clearTimeout(timer);
    resolve();
  }
  const yieldChannel = new MessageChannel();
  yieldChannel.port1.onmessage = wake;
  function wait(ms) {
    state.waits++;
    return new Promise((resolve) => {
      pending = resolve;
      if (ms === 0) yieldChannel.port2.postMessage(0);
      else if (ms > 0) timer = setTimeout(wake, ms);
    });
  }

  // --- The speaker --------------------------------------------------------------------------
  // The window's synthesizer in an audio worklet, fed the program's speaker events. The audio
  // context is made once the first picture is up, started on the first key or touch (browsers
  // sound only after a gesture), suspended after 3 s of silence so a page waiting for a key keeps
  // no audio thread busy, and suspended while the page is hidden or the sound is switched off.
  const kLagMs = 30;  // the speaker plays this far behind the console clock, as the window's does
  const kSilenceSuspendMs = 3000;
  let epochMs = 0, audio = null, worklet = null, queued = [], soundFailed = false, silentAfterMs = 0, silenceTimer = 0;
  let muted = false;  // read from storage with the audio, after the first picture
  function audioContext() {
    if (audio || !window.AudioContext || !window.AudioWorkletNode) return audio;
    muted = storageGet('playden.sound') === 'off';
    showSound();
    audio = new AudioContext({ latencyHint: 'interactive' });
    const output = new GainNode(audio, { gain: 0.25 });
    output.connect(audio.destination);
    if (params.has('probe')) probe(output);
    const synth = fetch('synth.wasm').then((response) => {
      if (!response.ok) throw new Error(`synth.wasm: ${response.status} ${response.statusText}`.trim());
      return response.arrayBuffer();
    });
    Promise.all([audio.audioWorklet.addModule('speaker-worklet.js'), synth])
      .then(([, bytes]) => {
        worklet = new AudioWorkletNode(audio, 'playden-speaker', { processorOptions: { bytes } });
        worklet.onprocessorerror = () => soundOff('the synthesizer stopped with an error');
        worklet.connect(output);
        anchor();
        for (const event of queued) worklet.port.postMessage({ event });
        queued = [];
      })
      .catch((error) => soundOff(error.message));
    audio.suspend();
    return audio;
  }
  // Without the synthesizer the games go on silently, and the page says why.
  function soundOff(why) {
    soundFailed = true;
    queued = [];
    if (worklet) worklet.disconnect();
    worklet = null;
    state.errors.push('sound: ' + why);
    say('Sound is off: ' + why + '. The games go on without it.');
  }
  // Where the console's clock stands on the audio clock (audio_clock.js); taken again whenever the
  // audio restarts, since a suspended context's clock stands still.
  function anchor() {
    if (!worklet) return;
    const consoleNsAtZero = playden.audioClock.consoleNsAtAudioZero(performance.now(), epochMs, audio.currentTime, kLagMs);
    worklet.port.postMessage({ consoleNsAtZero });
  }
  function soundWanted() {
    return !muted && document.visibilityState === 'visible' && performance.now() < silentAfterMs;
  }
  function resumeAudio() {
    if (!audio || !soundWanted() || audio.state === 'running') return;
    audio.resume().then(anchor, () => {});
  }
  function suspendAudio() {
    if (audio && audio.state === 'running') audio.suspend();
  }
  function speaker(startNs, endNs, freqHz, pitDivisor) {
    const event = [startNs, endNs, freqHz, pitDivisor];
    state.lastSound = { fromMs: epochMs + startNs / 1e6, untilMs: epochMs + endNs / 1e6, hz: freqHz };
    if (worklet) worklet.port.postMessage({ event });
    else if (!soundFailed) queued.push(event);
    // Sounding until this event ends, then silent for a while before the context sleeps.
    silentAfterMs = Math.max(silentAfterMs, epochMs + endNs / 1e6 + kLagMs + kSilenceSuspendMs);
    clearTimeout(silenceTimer);
    silenceTimer = setTimeout(suspendAudio, silentAfterMs - performance.now());
    resumeAudio();
  }
  document.addEventListener('visibilitychange', () => (soundWanted() ? resumeAudio() : suspendAudio()));
  function showSound() {
    $('sound').textContent = muted ? 'Sound: off' : 'Sound: on';
    $('sound').setAttribute('aria-pressed', String(!muted));
  }
  $('sound').addEventListener('click', () => {
    muted = !muted;
    storageSet('playden.sound', muted ? 'off' : 'on');
    showSound();
    if (muted) suspendAudio();
    else resumeAudio();
    focusScreen();
  });
  showSound();
  // Tests: what the speaker sounds like right now: its loudness, its pitch from the median time
  // between rising zero crossings, and when (on the page's clock) its first and last sounding
  // samples of the analyser's last 0.68 s played, the newest sample taken as playing now.
  function probe(output) {
    const analyser = new AnalyserNode(audio, { fftSize: 32768 });
    output.connect(analyser);
    state.audioProbe = () => {
      const data = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(data);
      const atMs = performance.now();
      let sum = 0, last = -1, first = -1, lastLoud = -1;
      const periods = [];
      for (let i = 0; i < data.length; i++) {
        sum += data[i] * data[i];
        if (Math.abs(data[i]) > 0.01) {
          if (first < 0) first = i;
          lastLoud = i;
        }
        if (i && data[i - 1] <= 0 && data[i] > 0) {
          if (last >= 0) periods.push(i - last);
          last = i;
        }
      }
      periods.sort((a, b) => a - b);
      const hz = periods.length ? audio.sampleRate / periods[periods.length >> 1] : 0;
      const when = (i) => (i < 0 ? null : atMs - ((data.length - 1 - i) * 1000) / audio.sampleRate);
      return { rms: Math.sqrt(sum / data.length), hz, state: audio.state, atMs, loudFromMs: when(first), loudUntilMs: when(lastLoud) };
    };
  }

  // --- Word files ---------------------------------------------------------------------------
  // The parent's lists, their import, export and previous versions: web/lists.js. The page's
  // own settings (the sound) share its storage helpers.
  function storageGet(key) {
    try { return localStorage.getItem(key); } catch { return null; }
  }
  function storageSet(key, value) {
    try { localStorage.setItem(key, value); return true; } catch { return false; }
  }
  const lists = playden.startLists({ say, focus: () => canvas.focus(), storageGet, storageSet });

  // --- Offline ------------------------------------------------------------------------------
  // A new version is fetched while the page runs and waits for the page's next opening (sw.js):
  // the game in front of the child never changes under it.
  function offline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    const ready = (worker) => {
      if (worker && navigator.serviceWorker.controller) say('A new version is ready: it starts the next time the page opens.');
    };
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then((registration) => {
      ready(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => worker.state === 'installed' && ready(worker));
      });
    }).catch((error) => state.errors.push('offline: ' + error.message));
  }
  // A version that an earlier visit fetched starts as the page opens: the page hands over to it
  // and opens again, before the child is under way.
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) {
    navigator.serviceWorker.getRegistration().then((registration) => {
      if (!registration || !registration.waiting) return;
      navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), { once: true });
      registration.waiting.postMessage('start');
    });
  }

  // --- The program --------------------------------------------------------------------------
  // The marks (playden-*) show where the time to the first picture goes (scripts/web-bench.mjs).
  window.Module = {
    arguments: (params.get('run') || 'PLAYDEN').split(' ').filter(Boolean),
    print: (text) => console.log(text),
    printErr: (text) => { console.warn(text); state.errors.push(text); },
    onAbort: (what) => { state.errors.push('abort: ' + what); say('PLAYDEN stopped with an error. Reload the page to start again.'); },
    onRuntimeInitialized: () => { ready = true; performance.mark('playden-runtime'); fitScreen(); },
    instantiateWasm: (imports, done) => {
      performance.mark('playden-script');
      compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => { performance.mark('playden-instantiated'); done(instance, null); })
        .catch((error) => { state.errors.push('start: ' + error.message); say('PLAYDEN could not start: ' + error.message); });
      return {};
    },
    playden: {
      start: (ms) => { epochMs = ms; performance.mark('playden-host'); },
      present,
      speaker,
      wait,
      fileSize: lists.fileSize,
      fileBytes: lists.fileBytes,
      fileWrite: lists.fileWrite,
      wordLists: lists.wordLists,
      unsavedWork: (unsaved) => { state.unsavedWork = unsaved; lists.unsavedWork(unsaved); },
      touch: (keys, entry) => {
        state.touch = { keys, entry };
        touch.update(keys, entry);
      },
      unhandled: (message) => state.errors.push(message),
      ended: () => {
        $('again').hidden = false;
        $('again').focus();
      },
    },
  };
  $('again').addEventListener('click', () => location.reload());
})();
