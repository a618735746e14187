// Joined to brontix.js: drives the frames, wires the page's input to the program and defines
// the test hook window.brontixScript(text), a Promise of {exitCode, output}. While a script
// runs the program is suspended between its frames: nothing else may call into it then.
Module.brontixReady = function () {
  let scripting = false;
  const idle = function (f) { return function () { if (!scripting) return f.apply(null, arguments); return false; }; };
  BrontixPage.listen({
    down: idle(function (x, y) { Module._brontix_pointer_down(x, y); }),
    up: idle(function (x, y) { return Module._brontix_pointer_up(x, y) !== 0; }),
    wheel: idle(function (x, y, notches) { Module._brontix_wheel(x, y, notches); }),
    touch: idle(function (id, x, y, phase, button) { Module._brontix_touch(id, x, y, phase, button); }),
    key: idle(function (key, shift) { return Module.ccall('brontix_key', 'number', ['string', 'number'], [key, shift ? 1 : 0]) !== 0; }),
    text: idle(function (t) { Module.ccall('brontix_text', null, ['string'], [t]); }),
  });
  window.brontixFrames = 0;  // animation frames the game has had, for the benchmark
  const frame = function (now) {
    window.brontixFrames++;
    if (!scripting) Module._brontix_frame(now);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  window.brontixScript = function (text) {
    if (scripting) return Promise.reject(new Error('a script is already running'));
    scripting = true;
    return Module.ccall('brontix_script', 'number', ['string'], [String(text)], { async: true }).then(function (code) {
      scripting = false;
      return { exitCode: code, output: UTF8ToString(Module._brontix_script_output()) };
    }, function (e) { scripting = false; throw e; });
  };
  // The screen reader's mirror holds the focus from the start.
  BrontixPage.focusMirror();
  window.brontixReady = true;
};
