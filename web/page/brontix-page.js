// The browser side of the web front end: the canvas the draw commands land on, pictures
// decoded by the browser and tinted as a sprite is (tint times picture), text in the game's
// fonts, Web Audio voices, fetch transfers, localStorage and the pointer and keys. The
// program (brontix.js) calls these; none of them knows a game object.
'use strict';

window.BrontixPage = (function () {
  const canvas = document.getElementById('game');
  const screen2d = canvas.getContext('2d', { alpha: false });
  let ctx = screen2d;  // the screen, or the kept base while it is composed
  let base = null;     // the layers under what keeps changing, composed once: {canvas, ctx}
  let wake = function () {};  // the page's frames start again (set by the frame loop)
  const files = window.BrontixFiles || {};  // asset name -> served file, from the build
  const fontFamily = { andika: 'Andika', opendyslexic: 'OpenDyslexic' };

  // ---- Canvas size ----

  function resize() {
    // Sharp on high-density screens, but not more than twice the CSS size (fill rate on tablets).
    const ratio = Math.min(window.devicePixelRatio || 1, 2);
    const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      changed = true;
    }
  }
  // The canvas's size is read again only once it may have changed: reading it every frame
  // costs a layout check each time.
  let sized = false;
  function resized() {
    sized = false;
    wake();
  }
  window.addEventListener('resize', resized);
  if (window.ResizeObserver) new ResizeObserver(resized).observe(canvas);

  // ---- Pictures ----

  const pictures = new Map();  // name -> {img, ready, failed}
  // Rasters by name, size and tint: a canvas while it is made, then an ImageBitmap. Bounded:
  // the least recently used go past the budget, and a screen painted afresh keeps only its own.
  const tinted = new Map();    // key -> {src, used, px}
  const kMostPixels = 6e6;
  let held = 0;
  let frameNo = 0;   // paints
  let wholeNo = 0;   // paints of the whole canvas
  let changed = true;  // something came in that the frame on show does not have yet

  function picture(name) {
    let p = pictures.get(name);
    if (p) return p;
    p = { img: new Image(), ready: false, failed: false };
    pictures.set(name, p);
    const file = files[name] || (name.startsWith('flags/') ? files[name.toLowerCase()] : undefined);
    if (!file) {
      p.failed = true;
      console.warn('Picture not found: ' + name);
      return p;
    }
    p.img.onload = () => { p.ready = true; changed = true; wake(); };
    p.img.onerror = () => { p.failed = true; console.warn('Picture does not read: ' + file); };
    p.img.src = file;
    return p;
  }

  function aspect(name) {
    const p = picture(name);
    if (!p.ready || !p.img.naturalHeight) return 0;
    return p.img.naturalWidth / p.img.naturalHeight;
  }

  function byte(v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); }
  function rgb(r, g, b) { return 'rgb(' + byte(r) + ',' + byte(g) + ',' + byte(b) + ')'; }

  // The picture at w x h pixels, multiplied by the tint's colour; alpha stays the picture's.
  function raster(name, img, w, h, r, g, b) {
    const white = byte(r) === 255 && byte(g) === 255 && byte(b) === 255;
    const key = name + '|' + w + 'x' + h + '|' + (white ? '' : rgb(r, g, b));
    let t = tinted.get(key);
    if (!t) {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const x = c.getContext('2d');
      x.drawImage(img, 0, 0, w, h);
      if (!white) {
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = rgb(r, g, b);
        x.fillRect(0, 0, w, h);
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(img, 0, 0, w, h);
      }
      t = { src: c, used: frameNo, px: w * h };
      tinted.set(key, t);
      held += t.px;
      // Kept decoded, as the browser draws bitmaps fastest; the canvas goes once it is made.
      if (window.createImageBitmap) {
        createImageBitmap(c).then((bitmap) => {
          if (tinted.get(key) === t) {
            t.src = bitmap;
            c.width = c.height = 0;
          } else {
            bitmap.close();
          }
        }, () => {});
      }
    }
    t.used = frameNo;
    return t.src;
  }

  // Named apart from the storage's forget(key), which as a later declaration in this scope
  // would stand in for it.
  function forgetRaster(key, t) {
    if (t.src.close) t.src.close();
    tinted.delete(key);
    held -= t.px;
  }

  // Raster sizes go in steps of an eighth, so an animated scale does not make one per frame.
  function bucket(v) {
    if (!(v > 1)) return 1;
    return Math.min(4096, Math.ceil(Math.pow(1.125, Math.ceil(Math.log(v) / Math.log(1.125))) - 1e-6));
  }

  function drawPicture(name, x, y, w, h, sx, sy, sw, sh, r, g, b, a, flipX, flipY, angle, still) {
    const p = picture(name);
    if (!p.ready || a <= 0 || w <= 0 || h <= 0) return;
    if (still) {
      // At its size: rasterised for exactly its pixels, copied 1:1 at whole pixels.
      const fw = Math.max(1, Math.round(w / Math.max(sw, 1e-3))), fh = Math.max(1, Math.round(h / Math.max(sh, 1e-3)));
      const dw = Math.max(1, Math.round(fw * sw)), X = Math.round(x), Y = Math.round(y);
      const src = raster(name, p.img, fw, fh, r, g, b);
      ctx.save();
      ctx.globalAlpha = Math.min(1, a);
      ctx.translate(X + (flipX ? dw : 0), Y + (flipY ? fh : 0));
      ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
      ctx.drawImage(src, 0, 0, dw, fh, 0, 0, dw, fh);
      ctx.restore();
      return;
    }
    const fullW = bucket(w / Math.max(sw, 1e-3)), fullH = bucket(h / Math.max(sh, 1e-3));
    const src = raster(name, p.img, fullW, fullH, r, g, b);
    ctx.save();
    ctx.globalAlpha = Math.min(1, a);
    ctx.translate(x + w / 2, y + h / 2);
    if (angle) ctx.rotate(-angle * Math.PI / 180);
    ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    ctx.drawImage(src, sx * fullW, sy * fullH, Math.max(1, sw * fullW), Math.max(1, sh * fullH),
                  -w / 2, -h / 2, w, h);
    ctx.restore();
  }

  // ---- Rectangles and clips ----

  function fillRect(x, y, w, h, r, g, b, a, radius) {
    if (a <= 0 || w <= 0 || h <= 0) return;
    ctx.globalAlpha = Math.min(1, a);
    ctx.fillStyle = rgb(r, g, b);
    radius = Math.min(radius, w / 2, h / 2);
    if (radius < 1) {
      ctx.fillRect(x, y, w, h);
    } else {
      ctx.beginPath();
      ctx.moveTo(x + radius, y);
      ctx.arcTo(x + w, y, x + w, y + h, radius);
      ctx.arcTo(x + w, y + h, x, y + h, radius);
      ctx.arcTo(x, y + h, x, y, radius);
      ctx.arcTo(x, y, x + w, y, radius);
      ctx.closePath();
      ctx.fill();
    }
    ctx.globalAlpha = 1;
  }

  function pushClip(x, y, w, h) {
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  }

  function popClip() { ctx.restore(); }

  // What is drawn so far in the area, again as square cells of one sample each.
  const cells = document.createElement('canvas');
  function mosaic(x, y, w, h, cell) {
    if (!(cell >= 1.5)) return;  // cells under a pixel or two: the view is clear
    x = Math.floor(x); y = Math.floor(y); w = Math.floor(w); h = Math.floor(h);
    if (w <= 0 || h <= 0) return;
    const seen = ctx.getImageData(x, y, w, h).data;
    const nx = Math.max(1, Math.ceil(w / cell)), ny = Math.max(1, Math.ceil(h / cell));
    cells.width = nx;
    cells.height = ny;
    const g = cells.getContext('2d');
    const out = g.createImageData(nx, ny);
    for (let j = 0; j < ny; j++) for (let i = 0; i < nx; i++) {
      const sx = Math.min(w - 1, Math.floor((i + 0.5) * cell)), sy = Math.min(h - 1, Math.floor((j + 0.5) * cell));
      const from = 4 * (sy * w + sx), to = 4 * (j * nx + i);
      out.data[to] = seen[from]; out.data[to + 1] = seen[from + 1]; out.data[to + 2] = seen[from + 2];
      out.data[to + 3] = 255;
    }
    g.putImageData(out, 0, 0);
    ctx.save();
    ctx.imageSmoothingEnabled = false;
    ctx.globalAlpha = 1;
    ctx.drawImage(cells, x, y, nx * cell, ny * cell);
    ctx.restore();
  }

  // ---- Text ----

  // A canvas does not fetch a face it is asked for: the page does, the first time, and draws
  // again once it came (see 'loadingdone' below).
  const fontsAsked = new Set();
  function fontOf(font, bold, px) {
    const family = fontFamily[font] || fontFamily.andika;
    const face = (bold ? 'bold ' : '') + '80px ' + family;
    if (document.fonts && !fontsAsked.has(face)) {
      fontsAsked.add(face);
      document.fonts.load(face).catch(() => {});
    }
    return (bold ? 'bold ' : '') + px.toFixed(2) + 'px ' + family + ", 'Noto Naskh Arabic', sans-serif";
  }

  // A text that holds a right-to-left letter is laid out right to left (Urdu): the browser's
  // bidi keeps its numbers and sums left to right inside it.
  const rightToLeftLetter = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/;
  function directionOf(text) { return rightToLeftLetter.test(text) ? 'rtl' : 'ltr'; }

  // Lines as SDL_ttf wraps them: at new lines, and at spaces before the box's width.
  function lines(text, wrapPx) {
    const out = [];
    for (const para of text.split('\n')) {
      if (!wrapPx) { out.push(para); continue; }
      let line = '';
      for (const word of para.split(' ')) {
        const next = line ? line + ' ' + word : word;
        if (line && ctx.measureText(next).width > wrapPx) {
          out.push(line);
          line = word;
        } else {
          line = next;
        }
      }
      out.push(line);
    }
    return out;
  }

  function lineHeight() {
    const m = ctx.measureText('Hg');
    return [m.fontBoundingBoxAscent || 0, (m.fontBoundingBoxAscent || 0) + (m.fontBoundingBoxDescent || 0)];
  }

  // A word is never broken: the text shrinks until its longest word and all its lines fit,
  // but not below a readable floor; past that it is cut short with an ellipsis (as the
  // desktop fits it). [text, size].
  // Kept by everything the fitting reads (the font's family as drawn, so a change of font
  // fits again), the least recently used going past a bound.
  const fitted = new Map();
  function fitText(text, font, bold, px, wrapPx, w, h, usualPx) {
    const key = [text, fontFamily[font] || fontFamily.andika, bold, Math.round(px * 4), wrapPx, Math.floor(w),
                 Math.floor(h), Math.round((usualPx || 0) * 4)].join('|');
    let f = fitted.get(key);
    if (f) {
      fitted.delete(key);
      fitted.set(key, f);
      return f;
    }
    if (fitted.size >= 2048) fitted.delete(fitted.keys().next().value);
    const usual = usualPx > 0 ? Math.min(px, usualPx) : px;
    const floor = Math.min(usual, Math.max(usual * 0.6, 14));
    const fits = (t, size) => {
      ctx.font = fontOf(font, bold, size);
      let longest = 0;
      for (const word of wrapPx ? t.split(/\s+/) : [t]) longest = Math.max(longest, ctx.measureText(word).width);
      if (longest > w + 0.5) return false;
      if (!wrapPx) return true;
      return lines(t, wrapPx).length * lineHeight()[1] <= h * 1.15;
    };
    let size = px;
    while (size > floor && !fits(text, size)) size = Math.max(floor, size * 0.92);
    let shown = text;
    if (!fits(text, size)) {
      let cut = Array.from(text);
      while (cut.length && !fits(cut.join('') + '\u2026', size)) cut.pop();
      shown = cut.join('') + '\u2026';
    }
    f = [shown, size];
    fitted.set(key, f);
    return f;
  }

  // Fitted as above (what is being typed is shown as it is), then shrunk further when it
  // would still overflow its box; returns the x just after the (last) line, for the caret.
  function drawText(text, font, bold, px, align, wrap, x, y, w, h, r, g, b, a, caret, caretW, usualPx, plate) {
    let endX = align === 0 ? x : align === 2 ? x + w : x + w / 2;
    if (text && a > 0 && px >= 2) {
      ctx.direction = directionOf(text);
      ctx.textAlign = 'left';  // lines are placed by their measured widths, whichever way they read
      if (!caret) [text, px] = fitText(text, font, bold, px, wrap ? Math.max(1, Math.floor(w)) : 0, w, h, usualPx);
      ctx.font = fontOf(font, bold, px);
      const ls = lines(text, wrap ? Math.max(1, w) : 0);
      const m = ctx.measureText('Hg');
      const ascent = m.fontBoundingBoxAscent || px * 0.9;
      const lineH = ascent + (m.fontBoundingBoxDescent || px * 0.3);
      let tw = 0;
      for (const l of ls) tw = Math.max(tw, ctx.measureText(l).width);
      const th = lineH * ls.length;
      const fit = Math.min(1, w / Math.max(1, tw), h * 1.15 / Math.max(1, th));
      const bw = tw * fit, bh = th * fit;
      const bx = align === 0 ? x : align === 2 ? x + w - bw : x + (w - bw) / 2;
      const by = y + (h - bh) / 2;
      if (plate && plate[3] > 0) {
        // High contrast: a plate just larger than the text, inside its box.
        const pad = Math.max(2, px * 0.15);
        const x0 = Math.max(x, bx - pad), x1 = Math.min(x + w, bx + bw + pad);
        const y0 = Math.max(y, by), y1 = Math.min(y + h, by + bh);
        fillRect(x0, y0, x1 - x0, y1 - y0, plate[0], plate[1], plate[2], plate[3], pad);
      }
      if (fit < 1) ctx.font = fontOf(font, bold, px * fit);
      ctx.globalAlpha = Math.min(1, a);
      ctx.fillStyle = rgb(r, g, b);
      ctx.textBaseline = 'alphabetic';
      ls.forEach((l, i) => {
        const lw = ctx.measureText(l).width;
        const lx = align === 0 ? bx : align === 2 ? bx + bw - lw : bx + (bw - lw) / 2;
        ctx.fillText(l, lx, by + (i * lineH + ascent) * fit);
        endX = lx + lw;
      });
      ctx.globalAlpha = 1;
      ctx.direction = 'ltr';
    }
    if (caret) {
      const ch = px * 1.1;
      fillRect(endX + 2, y + (h - ch) / 2, caretW, ch, r, g, b, a, 0);
    }
  }

  // ---- Frames ----

  // True once after a picture or font arrived or the window changed size.
  function takeChanged() {
    if (!sized || !window.ResizeObserver) {
      resize();
      sized = true;
    }
    const c = changed;
    changed = false;
    return c;
  }
  if (document.fonts) document.fonts.addEventListener('loadingdone', () => { changed = true; wake(); });

  function beginFrame() {
    frameNo++;
  }

  // A region of whole pixels painted again: it starts as the kept base's pixels or the
  // clear colour, and nothing drawn in it reaches outside it.
  function beginRegion(x, y, w, h, fromBase, r, g, b) {
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    if (fromBase && base) {
      ctx.drawImage(base.canvas, x, y, w, h, x, y, w, h);
    } else {
      ctx.fillStyle = rgb(r, g, b);
      ctx.fillRect(x, y, w, h);
    }
  }
  function endRegion() { ctx.restore(); }

  // Paints go to the kept base (1) while it is composed, else to the screen (0).
  function target(toBase) {
    if (!toBase) {
      ctx = screen2d;
      return;
    }
    if (!base) {
      const c = document.createElement('canvas');
      base = { canvas: c, ctx: c.getContext('2d') };
    }
    base.canvas.width = canvas.width;
    base.canvas.height = canvas.height;
    ctx = base.ctx;
  }
  function dropBase() {
    if (base) base.canvas.width = base.canvas.height = 0;
    base = null;
  }

  // fresh: the whole canvas painted from nothing, so what it did not use is off the screen.
  function endFrame(fresh) {
    if (fresh) {
      wholeNo++;
      for (const [k, t] of tinted) if (t.used !== frameNo) forgetRaster(k, t);
    }
    if (held > kMostPixels) {
      const old = Array.from(tinted).filter(([k, t]) => t.used !== frameNo).sort((p, q) => p[1].used - q[1].used);
      for (const [k, t] of old) {
        if (held <= kMostPixels) break;
        forgetRaster(k, t);
      }
    }
    if (!window.brontixFirstFrame) window.brontixFirstFrame = performance.now();
  }

  // ---- HTTP ----

  let nextTransfer = 1;
  const transfers = new Map();  // id -> {done, status, body, error}

  function httpStart(method, url, body) {
    const id = nextTransfer++;
    const t = { done: false, status: 0, body: '', error: '', retryAfter: -1 };
    transfers.set(id, t);
    const init = { method: method, cache: 'no-store' };
    if (method === 'POST') {
      init.body = body;
      init.headers = { 'Content-Type': 'application/x-www-form-urlencoded' };
    }
    // No reply within the desktop's connect time and a little more is no network.
    const abort = new AbortController();
    init.signal = abort.signal;
    const timer = setTimeout(() => abort.abort(), 20000);
    fetch(url, init)
      .then((res) => res.text().then((text) => {
        t.status = res.status;
        t.body = text;
        t.retryAfter = retryAfterSeconds(res.headers.get('Retry-After'));
      }))
      .catch((e) => { t.status = 0; t.error = String(e && e.message || e); })
      .finally(() => { clearTimeout(timer); t.done = true; wake(); });
    return id;
  }

  // Retry-After in seconds (a number or an HTTP date), -1 when absent or unreadable.
  function retryAfterSeconds(text) {
    if (!text) return -1;
    if (/^\s*\d+\s*$/.test(text)) return Number(text);
    const at = Date.parse(text);
    return Number.isNaN(at) ? -1 : Math.max(0, (at - Date.now()) / 1000);
  }

  // -1 while under way; else the status, 0 for no reply at all.
  function httpState(id) {
    const t = transfers.get(id);
    if (!t) return 0;
    return t.done ? t.status : -1;
  }
  function httpBody(id) { const t = transfers.get(id); return t ? t.body : ''; }
  function httpError(id) { const t = transfers.get(id); return t ? t.error : 'unknown transfer'; }
  function httpRetryAfter(id) { const t = transfers.get(id); return t ? t.retryAfter : -1; }
  function httpDrop(id) { transfers.delete(id); }

  // ---- Storage ----

  function load(key) {
    try { return window.localStorage.getItem(key); } catch (e) { return null; }
  }
  function store(key, value) {
    try { window.localStorage.setItem(key, value); return true; } catch (e) { return false; }
  }
  function forget(key) {
    try { window.localStorage.removeItem(key); } catch (e) { /* nothing kept to forget */ }
  }

  // ---- Sound ----

  let audio = null;            // the AudioContext, made at the first tap or key
  let audioPaused = false;
  const buffers = new Map();   // clip -> {buffer, failed, waiting: [ids]}
  const voices = new Map();    // id -> {clip, pitch, volume, loop, node, gain, ended}

  function unlockAudio() {
    if (audio) {
      if (audio.state === 'suspended' && !audioPaused) audio.resume();
      return;
    }
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    audio = new AC();
    // Clips asked for before the tap that still loop (the music) start now.
    for (const [id, v] of voices) if (v.loop && !v.node) startVoice(id, v);
  }

  function clip(name) {
    let c = buffers.get(name);
    if (c) return c;
    c = { buffer: null, failed: false, waiting: [] };
    buffers.set(name, c);
    const file = files[name];
    if (!file) {
      c.failed = true;
      console.warn('Sound not found: ' + name);
      return c;
    }
    fetch(file).then((r) => r.arrayBuffer()).then((data) => audio.decodeAudioData(data)).then((buf) => {
      c.buffer = buf;
      for (const id of c.waiting) {
        const v = voices.get(id);
        if (v && !v.node && !v.ended && v.clip === name) startVoice(id, v);
      }
      c.waiting = [];
    }).catch(() => { c.failed = true; console.warn('Sound does not read: ' + file); });
    return c;
  }

  function startVoice(id, v) {
    if (!audio) return;
    const c = clip(v.clip);
    if (!c.buffer) {
      if (!c.failed) c.waiting.push(id);
      return;
    }
    const node = audio.createBufferSource();
    node.buffer = c.buffer;
    node.loop = v.loop;
    node.playbackRate.value = v.pitch;
    const gain = audio.createGain();
    gain.gain.value = v.volume;
    node.connect(gain).connect(audio.destination);
    node.onended = () => { if (v.node === node) v.ended = true; };
    v.node = node;
    v.gain = gain;
    node.start();
  }

  function stopVoice(id) {
    const v = voices.get(id);
    if (!v) return;
    if (v.node) {
      try { v.node.stop(); } catch (e) { /* never started */ }
      v.node.disconnect();
    }
    voices.delete(id);
  }

  // Voice clips in the language shown: voice/<code>/<clip> where that language has it, else
  // the English clip, said once a clip on the console.
  let language = 'en';
  const toldMissing = new Set();
  function voiceLanguage(code) { language = code; }
  function inLanguage(name) {
    if (language === 'en' || !name.startsWith('voice/')) return name;
    const own = 'voice/' + language + '/' + name.slice(6);
    if (files[own]) return own;
    if (!toldMissing.has(own)) {
      toldMissing.add(own);
      console.warn('Voice clip ' + name.slice(6) + ' is not made in ' + language + ': English is played instead');
    }
    return name;
  }

  function play(id, name, pitch, volume, loop) {
    name = inLanguage(name);
    stopVoice(id);
    const v = { clip: name, pitch: pitch, volume: volume, loop: !!loop, node: null, gain: null, ended: false };
    voices.set(id, v);
    startVoice(id, v);
  }

  // The pitch is the playback rate, changed while the clip plays.
  function tune(id, pitch, volume) {
    const v = voices.get(id);
    if (!v) return;
    v.pitch = pitch;
    v.volume = volume;
    if (v.node) v.node.playbackRate.value = pitch;
    if (v.gain) v.gain.gain.value = volume;
  }

  function pauseAll(on) {
    audioPaused = !!on;
    if (!audio) return;
    if (on) audio.suspend(); else audio.resume();
  }

  // ---- Input ----

  function listen(handlers) {
    const toPixels = (e) => {
      const b = canvas.getBoundingClientRect();
      return [(e.clientX - b.left) * canvas.width / b.width, (e.clientY - b.top) * canvas.height / b.height];
    };
    // Every finger and the mouse's held button, in CSS pixels from the canvas's corner, for
    // what follows a drag; presses go by the primary one alone.
    const touch = (e, phase) => {
      const b = canvas.getBoundingClientRect();
      const id = e.pointerType === 'mouse' ? -1 : e.pointerId;
      handlers.touch(id, e.clientX - b.left, e.clientY - b.top, phase, e.button);
    };
    canvas.addEventListener('pointerdown', (e) => {
      unlockAudio();
      if (e.pointerType === 'touch') fillScreen();
      touch(e, 0);
      if (e.button !== 0) return;
      canvas.setPointerCapture(e.pointerId);
      const [x, y] = toPixels(e);
      handlers.down(x, y);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => { if (e.buttons & 1) touch(e, 1); });
    canvas.addEventListener('pointerup', (e) => {
      touch(e, 2);
      if (e.button !== 0) return;
      const [x, y] = toPixels(e);
      if (handlers.up(x, y)) wantText(true);
      else focusMirror();
      e.preventDefault();
    });
    canvas.addEventListener('pointercancel', (e) => touch(e, 2));
    canvas.addEventListener('wheel', (e) => {
      const [x, y] = toPixels(e);
      // A notch is about 100 pixels of scroll; up scrolls the list up, as on the desktop.
      const notches = Math.round(-e.deltaY / 100) || (e.deltaY < 0 ? 1 : -1);
      handlers.wheel(x, y, notches);
      e.preventDefault();
    }, { passive: false });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('keydown', (e) => {
      unlockAudio();
      if (e.ctrlKey || e.metaKey || e.altKey) return;
      // While a text field has the keyboard, its keys also type (digits in a secret code).
      const typingHere = document.activeElement === document.getElementById('typing');
      // A letter for a screen that takes typing with no field focused (the name page) goes
      // straight in: a real keyboard types at once, and no phone keyboard pops up unasked.
      if (!typingHere && typingTaken && /^[\p{L}\p{N}]$/u.test(e.key)) {
        handlers.text(e.key);
        e.preventDefault();
        return;
      }
      if (handlers.key(e.key, e.shiftKey) && (!typingHere || e.key === 'Tab')) e.preventDefault();
    });
    // Enter or Space held holds a press-and-hold button; a page losing the keys lets it go.
    window.addEventListener('keyup', (e) => { if (handlers.keyUp) handlers.keyUp(e.key); });
    window.addEventListener('blur', () => { if (handlers.keyUp) handlers.keyUp(''); });
    // Typed text comes through a hidden input, so that phones show their keyboard.
    const typing = document.getElementById('typing');
    typing.addEventListener('input', () => {
      if (typing.value) handlers.text(typing.value);
      typing.value = '';
    });
  }

  // On a phone, the first tap takes the whole screen and holds it sideways where the browser
  // allows it (a gesture is needed for both); where it does not, the page goes on as it is.
  let filled = false;
  function fillScreen() {
    if (filled) return;
    filled = true;
    const root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => (screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null))
      .catch(() => {});
  }

  let typingTaken = false;
  function takesTyping(on) { typingTaken = !!on; }

  // Shows (or hides) the on-screen keyboard while a text input has the focus.
  function wantText(on) {
    const typing = document.getElementById('typing');
    if (on && document.activeElement !== typing) typing.focus({ preventScroll: true });
    if (!on && document.activeElement === typing) {
      typing.blur();
      focusMirror();
    }
  }

  // ---- The screen reader's mirror ----
  // The canvas says nothing to a screen reader, so an off-screen copy of what matters does:
  // the controls one can reach (the one in the ring as the active descendant), a dialog as a
  // dialog with its title, and a live region for what the game says. It holds the page's
  // focus, so the keys still come to the game (they are listened for on the window).

  let mirrored = '';
  function mirror(json) {
    if (json === mirrored) return;
    mirrored = json;
    const s = JSON.parse(json);
    const root = document.getElementById('mirror');
    const screenPart = document.getElementById('mirror-screen');
    screenPart.setAttribute('role', s.dialog ? 'dialog' : 'group');
    screenPart.setAttribute('aria-label', s.title);
    if (s.dialog) screenPart.setAttribute('aria-modal', 'true');
    else screenPart.removeAttribute('aria-modal');
    screenPart.replaceChildren(...s.controls.map((c, i) => {
      const d = document.createElement('div');
      d.id = 'mirror-control-' + i;
      d.setAttribute('role', c.role);
      d.textContent = c.name;
      return d;
    }));
    if (s.focused >= 0) root.setAttribute('aria-activedescendant', 'mirror-control-' + s.focused);
    else root.removeAttribute('aria-activedescendant');
  }

  // Each thing said is a line of its own added to the live region (the same words twice are
  // said twice); the last few stay.
  function announce(text) {
    const live = document.getElementById('mirror-live');
    for (const line of text.split('\n')) {
      if (!line) continue;
      const p = document.createElement('p');
      p.textContent = line;
      live.appendChild(p);
    }
    while (live.childElementCount > 5) live.firstElementChild.remove();
  }

  // The page's language and its own words, as the game shows them.
  function pageLanguage(code, rtl, help, turn) {
    document.documentElement.lang = code;
    document.getElementById('mirror').dir = rtl ? 'rtl' : 'ltr';
    document.getElementById('mirror-help').textContent = help;
    const t = document.getElementById('turn');
    t.setAttribute('aria-label', turn);
    t.querySelector('p').textContent = turn;
  }

  function focusMirror() {
    const root = document.getElementById('mirror');
    if (root && document.activeElement !== document.getElementById('typing')) root.focus({ preventScroll: true });
  }

  function screenshot() { return canvas.toDataURL('image/png'); }

  return {
    fonts: fontFamily,
    resize, takeChanged, aspect, mosaic, drawPicture, fillRect, pushClip, popClip, drawText, beginFrame, endFrame,
    beginRegion, endRegion, target, dropBase,
    onWake: (f) => { wake = f; },
    wholeFrames: () => wholeNo,
    heldPixels: () => held,
    heldPictures: () => Array.from(tinted.keys(), (k) => k.split('|')[0]),
    httpStart, httpState, httpBody, httpError, httpRetryAfter, httpDrop, load, store, forget, unlockAudio, play, tune,
    voiceLanguage, stopVoice, pauseAll, listen, wantText, takesTyping, screenshot, mirror, announce,
    pageLanguage, focusMirror,
    frames: () => frameNo,
    width: () => canvas.width, height: () => canvas.height,
    online: () => navigator.onLine !== false,
    voiceEnded: (id) => { const v = voices.get(id); return !v || v.ended; },
  };
})();
