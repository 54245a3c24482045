// Loaded into the audio worklet before js-synthesizer's processor. That processor tells the
// page its playing status after every render quantum, some 375 messages a second, which alone
// keeps the page's main thread a few percent busy while a tune plays. The wrapper passes the
// status on only when it changed; the page's copy of it stays the same.
'use strict';

(() => {
  const register = globalThis.registerProcessor;
  const sameStatus = (a, b) => a && b && a.playing === b.playing && a.playerPlaying === b.playerPlaying;
  globalThis.registerProcessor = (name, Processor) => {
    if (name !== 'js-synthesizer')
      return register(name, Processor);
    class QuietProcessor extends Processor {
      constructor(options) {
        super(options);
        const port = this.port;
        const post = port.postMessage.bind(port);
        let last = null;
        port.postMessage = (message, transfer) => {
          if (message && message.method === 'updateStatus' && message.id === -1) {
            if (sameStatus(message.val, last))
              return;
            last = message.val;
          }
          return transfer === undefined ? post(message) : post(message, transfer);
        };
      }
    }
    return register(name, QuietProcessor);
  };
})();
