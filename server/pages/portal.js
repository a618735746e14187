// The teacher and parent pages: a little script over the server's JSON, nothing from elsewhere.
"use strict";

// The pages' texts in the reader's language: the table of the catalogue chosen for this page
// (brontixTexts, set before this script), else the English of the page itself. "{name}"
// placeholders are filled from args, so a translation may put them where its sentence needs.
const brontixTexts = window.brontixTexts || { language: "en", languages: [], texts: {} };
function fillText(pattern, args) {
  return pattern.replace(/\{([A-Za-z_]+)\}/g, (hole, name) => (args && name in args ? String(args[name]) : hole));
}
function _(msgid, args) {
  const t = brontixTexts.texts[msgid];
  return fillText(typeof t === "string" && t ? t : msgid, args);
}
function _c(context, msgid, args) {
  const t = brontixTexts.texts[context + "\u0004" + msgid];
  return fillText(typeof t === "string" && t ? t : msgid, args);
}
function _n(one, many, n, args) {
  const forms = brontixTexts.texts[one];
  // The form of each count to 199, as scripts/po-to-json works it out; past that the last two digits decide.
  const table = brontixTexts.plurals || [];
  const i = table.length ? table[n < table.length ? n : 100 + (n % 100)] : (n === 1 ? 0 : 1);
  const shown = Array.isArray(forms) && forms[i] ? forms[i] : (n === 1 ? one : many);
  return fillText(shown, { n, ...args });
}

// The page's own words (its HTML), looked up as the template has them: spaces folded.
(function translatePage() {
  document.documentElement.lang = brontixTexts.language;
  const fold = (t) => t.replace(/\s+/g, " ").trim();
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walk.nextNode(); node; node = walk.nextNode()) {
    const text = fold(node.nodeValue);
    if (!text || node.parentElement.closest("script, style")) continue;
    const shown = _(text);
    if (shown !== text) node.nodeValue = node.nodeValue.replace(/^(\s*)[\s\S]*?(\s*)$/, (all, a, b) => a + shown + b);
  }
  for (const el of document.querySelectorAll("[title], [placeholder], [aria-label], [alt]"))
    for (const name of ["title", "placeholder", "aria-label", "alt"])
      if (el.hasAttribute(name)) el.setAttribute(name, _(fold(el.getAttribute(name))));
  document.title = _(fold(document.title));
  // The chooser in the header: each language named in itself; the choice is kept for this browser.
  const header = document.querySelector("header");
  if (header && brontixTexts.languages.length > 1) {
    const select = document.createElement("select");
    select.id = "language";
    for (const l of brontixTexts.languages) {
      const o = document.createElement("option");
      o.value = l.code;
      o.lang = l.code.replace("_", "-");
      o.textContent = l.name;
      o.selected = l.code === brontixTexts.language;
      select.append(o);
    }
    select.addEventListener("change", () => {
      document.cookie = `brontix_lang=${encodeURIComponent(select.value)}; path=/; max-age=31536000; SameSite=Lax`;
      location.reload();
    });
    const label = document.createElement("label");
    label.className = "language";
    label.append(_("Language") + " ", select);
    header.append(label);
  }
})();

const brontix = (() => {
  let csrf = "";

  // What went wrong, in the reader's language. The server says it in English, where the same
  // words are a text of the catalogue, or gives the parts of the sentence for the page to write.
  function problem(status, data) {
    const wait = data.waitSeconds;
    if (Number.isInteger(wait) && wait > 90)
      return _n("Too many tries. Try again in {n} minute.", "Too many tries. Try again in {n} minutes.", Math.ceil(wait / 60));
    if (Number.isInteger(wait) && wait > 1)
      return _n("Too many tries. Try again in {n} second.", "Too many tries. Try again in {n} seconds.", wait);
    if (Number.isInteger(wait)) return _("Too many tries. Try again in a second.");
    return data.error ? _(data.error) : _("The server said {status}", { status });
  }

  async function call(method, path, fields) {
    const opts = { method, credentials: "same-origin", headers: {} };
    if (method === "POST") {
      const body = new URLSearchParams(fields || {});
      if (csrf) body.set("csrf", csrf);
      opts.body = body;
    }
    let res;
    try {
      res = await fetch(path, opts);
    } catch (e) {
      throw new Error(_("Could not reach the server. Check the connection and try again."));
    }
    let data = {};
    try { data = await res.json(); } catch (e) { data = {}; }
    if (!res.ok) {
      const err = new Error(problem(res.status, data));
      err.status = res.status;
      throw err;
    }
    if (data.csrf) csrf = data.csrf;
    return data;
  }

  const get = (path) => call("GET", path);
  const post = (path, fields) => call("POST", path, fields);

  function el(tag, attrs, ...children) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs || {})) {
      if (k === "class") e.className = v;
      else if (k.startsWith("on")) e.addEventListener(k.slice(2), v);
      else e.setAttribute(k, v);
    }
    for (const c of children) if (c !== null && c !== undefined) e.append(c);
    return e;
  }

  function showError(box, err) {
    box.textContent = err.message;
    box.hidden = false;
  }

  // Dates in the pages' language; a code the browser cannot read as a locale ("sr@latin") leaves its own.
  const DATE_LOCALE = (() => {
    try { return Intl.DateTimeFormat.supportedLocalesOf(brontixTexts.language.replace("_", "-"))[0]; } catch (e) { return undefined; }
  })();

  function when(seconds) {
    if (!seconds) return _("never");
    return new Date(seconds * 1000).toLocaleString(DATE_LOCALE, { dateStyle: "medium", timeStyle: "short" });
  }

  function day(seconds) {
    return new Date(seconds * 1000).toLocaleDateString(DATE_LOCALE, { day: "numeric", month: "short" });
  }

  function minutes(seconds) {
    if (seconds > 0 && seconds < 30) return _("under a minute");
    const m = Math.round(seconds / 60);
    return _n("{n} minute", "{n} minutes", m);
  }

  // Okabe-Ito colours, told apart with red-green colour blindness.
  const STATES = [
    { name: _("Not met yet"), colour: "#d9d9d9", dark: false },
    { name: _("Needs practice"), colour: "#d55e00", dark: true },
    { name: _("Right but slow"), colour: "#e69f00", dark: false },
    { name: _("Fluent"), colour: "#009e73", dark: true },
    { name: _("Fluent, needs a check"), colour: "#56b4e9", dark: false },
  ];
  // What the game counts as fluent, said beside every fluency figure.
  const FLUENT_MEANS = _("Fluent: fast and right on days at least 3 days apart.");

  // A share from 0 to 1 as a shade of blue, light to dark.
  function shade(share) {
    const from = [240, 244, 250], to = [0, 90, 160];
    const c = from.map((f, i) => Math.round(f + (to[i] - f) * share));
    return { colour: `rgb(${c[0]},${c[1]},${c[2]})`, dark: share > 0.55 };
  }

  // 144 cells, a x b at (a - 1) * 12 + (b - 1); cell(i) gives {colour, dark, text, title}.
  function heatmap(cell, caption) {
    const t = el("table", { class: "heatmap" }, el("caption", { class: "note" }, caption));
    const head = el("tr", {}, el("th", { scope: "col" }, "×"));
    for (let b = 1; b <= 12; b++) head.append(el("th", { scope: "col" }, String(b)));
    t.append(head);
    for (let a = 1; a <= 12; a++) {
      const row = el("tr", {}, el("th", { scope: "row" }, String(a)));
      for (let b = 1; b <= 12; b++) {
        const c = cell((a - 1) * 12 + (b - 1));
        const td = el("td", { title: `${a} × ${b}: ${c.title}`, class: c.dark ? "dark" : "" }, c.text || "");
        td.style.background = c.colour;
        row.append(td);
      }
      t.append(row);
    }
    return t;
  }

  function legend(items) {
    const ul = el("ul", { class: "legend" });
    for (const i of items) {
      const sw = el("span", { "aria-hidden": "true" });
      sw.style.background = i.colour;
      ul.append(el("li", {}, sw, i.name));
    }
    return ul;
  }

  // Bars of scores out of 25 with their dates, drawn as SVG at its own size (a bar or two make
  // a small chart, not one as wide as the page), with room above the tallest bar's figure.
  function chart(points, label) {
    const top = 18, w = points.length * 44 + 60, h = 190 + top, ns = "http://www.w3.org/2000/svg";
    const svg = document.createElementNS(ns, "svg");
    svg.setAttribute("viewBox", `0 ${-top} ${w} ${h}`);
    svg.setAttribute("width", String(w));
    svg.setAttribute("height", String(h));
    svg.setAttribute("class", "chart");
    svg.setAttribute("role", "img");
    svg.setAttribute("aria-label", label);
    const add = (tag, attrs, text) => {
      const e = document.createElementNS(ns, tag);
      for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
      if (text !== undefined) e.textContent = text;
      svg.append(e);
    };
    add("line", { x1: 40, y1: 10, x2: 40, y2: 160, stroke: "#555" });
    add("line", { x1: 40, y1: 160, x2: w - 5, y2: 160, stroke: "#555" });
    for (const v of [0, 5, 10, 15, 20, 25]) add("text", { x: 34, y: 164 - v * 6, "text-anchor": "end" }, String(v));
    points.forEach((p, i) => {
      const x = 50 + i * 44, bh = p.value * 6;
      add("rect", { x, y: 160 - bh, width: 30, height: bh, fill: "#0072b2" });
      add("text", { x: x + 15, y: 155 - bh, "text-anchor": "middle" }, p.value.toFixed(p.value % 1 ? 1 : 0));
      add("text", { x: x + 15, y: 178, "text-anchor": "middle" }, p.label);
    });
    return svg;
  }

  // A table whose column headers sort it; rows are arrays of {text, sort} cells. A column given
  // as {name, hidden: true} is not sorted by and names itself to screen readers only. Below
  // 700 px each row shows as a card, every cell after its column's name.
  function sortable(columns, rows) {
    columns = columns.map((c) => (typeof c === "string" ? { name: c } : c));
    const table = el("table");
    const head = el("tr");
    const body = el("tbody");
    let by = 0, dir = 1;
    function render() {
      const sorted = rows.slice().sort((x, y) => {
        const a = x[by].sort, b = y[by].sort;
        return (a < b ? -1 : a > b ? 1 : 0) * dir;
      });
      body.replaceChildren(...sorted.map((r) => el("tr", {}, ...r.map((c, i) =>
        el("td", columns[i].hidden ? {} : { "data-label": columns[i].name }, c.node || c.text)))));
      [...head.children].forEach((th, i) => {
        if (!columns[i].hidden) th.setAttribute("aria-sort", i === by ? (dir > 0 ? "ascending" : "descending") : "none");
      });
    }
    columns.forEach((c, i) => head.append(c.hidden
      ? el("th", { scope: "col" }, el("span", { class: "visually-hidden" }, c.name))
      : el("th", { scope: "col" }, el("button", {
          type: "button", onclick: () => { dir = by === i ? -dir : 1; by = i; render(); } }, c.name))));
    table.append(el("thead", {}, head), body);
    render();
    return el("div", { class: "table-wrap cards" }, table);
  }

  // The child page, shared by the teacher's and the parent's views.
  // The arrangements a check was taken with, in the words the game's own results page uses.
  const ARRANGEMENTS = {
    audio: () => _("questions read aloud"), timealert: () => _("a time alert"), nextbutton: () => _("a Next button"),
    largetext: () => _("large text in high contrast"), keyboardonly: () => _("the keyboard only"),
    calmmotion: () => _("no countdown"), opendyslexic: () => _("the OpenDyslexic font"),
  };
  function arrangementsText(names) {
    const shown = names.filter((n) => ARRANGEMENTS[n]).map((n) => ARRANGEMENTS[n]());
    if (!shown.length) return _("No arrangements used.");
    const list = shown.reduce((list, next) => _("{list}, {next}", { list, next }));
    return _("Arrangements used: {list}.", { list });
  }

  function childView(data, into) {
    into.replaceChildren();
    into.append(el("section", {}, el("h2", {}, data.name || _("This dinosaur")),
                           el("p", {}, _("Level {level}", { level: data.level }))));
    const facts = el("section", {}, el("h2", {}, _("The 144 facts")));
    if (data.facts) {
      facts.append(heatmap((i) => {
        const s = STATES[data.facts[i]];
        return { colour: s.colour, dark: s.dark, title: s.name };
      }, _("Each fact from 1 × 1 to 12 × 12, by how well it is known")), legend(STATES),
      el("p", { class: "note" }, FLUENT_MEANS));
    } else {
      facts.append(heatmap((i) => {
        const a = data.accuracy[i];
        if (a === null) return { colour: "#d9d9d9", text: "", title: _("not answered yet") };
        return { ...shade(a), text: Math.round(a * 100) + "", title: _("{percent}% right", { percent: Math.round(a * 100) }) };
      }, _("Share of answers right on each fact (%)")),
      legend([{ name: _("Not answered yet"), colour: "#d9d9d9" }, { name: _("Few right"), colour: shade(0.1).colour },
              { name: _("Most right"), colour: shade(0.9).colour }]));
    }
    into.append(facts);
    const due = el("section", {}, el("h2", {}, _("Facts due for practice")));
    due.append(data.due.length ? el("p", {}, data.due.map((f) => `${f.a} × ${f.b}`).join(", "))
                               : el("p", { class: "note" }, _("None due right now.")));
    into.append(due);
    const checks = el("section", {}, el("h2", {}, _("Tables check history")));
    if (!data.checks.length) checks.append(el("p", { class: "note" }, _("No tables check taken yet.")));
    else {
      checks.append(chart(data.checks.slice().reverse().map((c) => ({ value: c.score, label: day(c.at) })),
                          _("Tables check scores out of 25")));
      for (const c of data.checks) {
        const rows = c.questions.map((q) => el("tr", {},
          el("td", {}, `${q.a} × ${q.b}`), el("td", {}, q.answer === null ? "—" : String(q.answer)),
          el("td", { class: q.right ? "right" : "wrong" }, q.right ? _("right") : _("not right")),
          el("td", {}, _("{seconds} s", { seconds: (q.millis / 1000).toFixed(1) }))));
        checks.append(el("details", {}, el("summary", {}, _("{when}: {score} of 25", { when: when(c.at), score: c.score })),
          el("p", { class: "arrangements" }, arrangementsText(c.arrangements || [])),
          el("div", { class: "table-wrap" }, el("table", {}, el("tr", {}, el("th", {}, _("Question")),
            el("th", {}, _("Answer")), el("th", {}, ""), el("th", {}, _("Time"))), ...rows))));
      }
    }
    into.append(checks);
  }

  return { get, post, el, showError, when, day, minutes, heatmap, legend, chart, sortable, shade, childView, STATES,
           FLUENT_MEANS };
})();
