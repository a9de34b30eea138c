// The PC speaker in an audio worklet: the window's own synthesizer (synth.wasm, built from
// services/speaker_synth.cpp) renders each block from the speaker events the page passes on,
// as the window's audio callback does.
'use strict';
class SpeakerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const module = new WebAssembly.Module(options.processorOptions.bytes);
    this.synth = new WebAssembly.Instance(module, { wasi_snapshot_preview1: { proc_exit: () => {} } }).exports;
    this.synth._initialize();
    this.synth.synth_start(sampleRate);
    this.consoleNsAtZero = null;  // console time = audio time + this, lag included
    this.port.onmessage = (e) => {
      if (e.data.consoleNsAtZero !== undefined) this.consoleNsAtZero = e.data.consoleNsAtZero;
      if (e.data.event) this.synth.synth_take(...e.data.event);
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    if (this.consoleNsAtZero === null) return true;
    const samples = this.synth.synth_render(currentTime * 1e9 + this.consoleNsAtZero, out.length);
    out.set(new Float32Array(this.synth.memory.buffer, samples, out.length));
    return true;
  }
}
registerProcessor('playden-speaker', SpeakerProcessor);
