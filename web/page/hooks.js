// Joined to brontix.js: drives the frames, wires the page's input to the program and defines
// the test hook window.brontixScript(text), a Promise of {exitCode, output}. While a script
// runs the program is suspended between its frames: nothing else may call into it then.
Module.brontixReady = function () {
  let scripting = false;
  // Frames are asked for while the game paints. After a third of a second of frames that painted
  // nothing the page stops asking and steps the game ten times a second instead, so its
  // timers and replies go on; a paint, a tap or key, a reply, a picture or font come in, a
  // new window size or the tab shown again bring the frames back. A hidden tab asks for none.
  // A frame that painted nothing or only a few pixels (a bar creeping by one or two, a caret)
  // asks for the next one 46 ms after it started, so such changes show 20 times a second:
  // each canvas update costs the browser about the same whatever its size. Larger motion
  // (a panel, a banner, the check mark) and any input go on at every display frame.
  const kQuietFrames = 7, kIdleMs = 100, kIdleSteps = 12, kFewPixels = 0.01, kPaceMs = 46;
  let quiet = 0, asked = false, timer = 0, pacing = false;
  const frame = function (now) {
    const start = performance.now();
    asked = false;
    if (document.hidden) return;
    window.brontixFrames++;
    const painted = scripting ? -1 : Module._brontix_frame(now, 4);
    quiet = painted ? 0 : quiet + 1;
    if (quiet >= kQuietFrames) return idle();
    if (painted >= 0 && painted < kFewPixels * BrontixPage.width() * BrontixPage.height()) return pace(start);
    ask();
  };
  const stopTimer = function () {
    clearTimeout(timer);
    timer = 0;
    pacing = false;
  };
  const ask = function () {
    if (asked || document.hidden) return;
    stopTimer();
    asked = true;
    requestAnimationFrame(frame);
  };
  // From the frame's start, not its timestamp: a frame asked for late in a display frame may
  // still be given that one.
  const pace = function (start) {
    stopTimer();
    pacing = true;
    timer = setTimeout(function () {
      timer = 0;
      pacing = false;
      ask();
    }, Math.max(0, start + kPaceMs - performance.now()));
  };
  const idle = function () {
    stopTimer();
    timer = setTimeout(function () {
      timer = 0;
      if (document.hidden || asked) return;
      if (!scripting && Module._brontix_frame(performance.now(), kIdleSteps) === 0) return idle();
      wake();
    }, kIdleMs);
  };
  const wake = function () {
    quiet = 0;
    ask();
  };
  BrontixPage.onWake(wake);
  document.addEventListener('visibilitychange', function () { if (!document.hidden) wake(); });
  const live = function (f) {
    return function () {
      wake();
      if (!scripting) return f.apply(null, arguments);
      return false;
    };
  };
  BrontixPage.listen({
    down: live(function (x, y) { Module._brontix_pointer_down(x, y); }),
    up: live(function (x, y) { return Module._brontix_pointer_up(x, y) !== 0; }),
    wheel: live(function (x, y, notches) { Module._brontix_wheel(x, y, notches); }),
    touch: live(function (id, x, y, phase, button) { Module._brontix_touch(id, x, y, phase, button); }),
    key: live(function (key, shift) { return Module.ccall('brontix_key', 'number', ['string', 'number'], [key, shift ? 1 : 0]) !== 0; }),
    keyUp: live(function (key) { Module.ccall('brontix_key_up', null, ['string'], [key]); }),
    text: live(function (t) { Module.ccall('brontix_text', null, ['string'], [t]); }),
  });
  window.brontixFrames = 0;  // animation frames the game has had, for the benchmark
  window.brontixAsking = function () { return asked || pacing; };  // whether the page is on its frames
  ask();
  window.brontixScript = function (text) {
    if (scripting) return Promise.reject(new Error('a script is already running'));
    scripting = true;
    wake();
    return Module.ccall('brontix_script', 'number', ['string'], [String(text)], { async: true }).then(function (code) {
      scripting = false;
      return { exitCode: code, output: UTF8ToString(Module._brontix_script_output()) };
    }, function (e) { scripting = false; throw e; });
  };
  // The screen reader's mirror holds the focus from the start.
  BrontixPage.focusMirror();
  window.brontixReady = true;
};
