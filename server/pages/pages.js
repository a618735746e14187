// Each page's own part, chosen by the page's data-page.
"use strict";

(() => {
  const { get, post, el, showError } = brontix;
  const $ = (id) => document.getElementById(id);
  const error = $("error");
  const fail = (err) => {
    if (err.status === 401 && document.body.dataset.page !== "teacher") location.href = "./";
    else showError(error, err);
  };
  const params = new URLSearchParams(location.search);
  const clear = () => { error.hidden = true; };

  async function teacher() {
    const show = (id) => ["signin", "password", "classes"].forEach((s) => { $(s).hidden = s !== id; });
    async function load() {
      let me;
      try { me = await get("api/me"); } catch (e) {
        if (e.status === 401) { show("signin"); $("who").replaceChildren(); return; }
        throw e;
      }
      $("who").replaceChildren(el("span", {}, `${me.email}, ${me.school} `),
        el("button", { type: "button", class: "quiet", onclick: async () => {
          await post("api/signout"); location.reload(); } }, _("Sign out")));
      if (me.mustChangePassword) { show("password"); return; }
      show("classes");
      const { classes } = await get("api/classes");
      const list = $("class-list");
      if (!classes.length) { list.replaceChildren(el("p", { class: "note" }, _("No classes yet."))); return; }
      list.replaceChildren(el("div", { class: "table-wrap" }, el("table", {},
        el("tr", {}, el("th", {}, _("Class")), el("th", {}, _("Join code")), el("th", {}, _("Children"))),
        ...classes.map((c) => el("tr", {},
          el("td", {}, el("a", { href: `class.html?id=${c.id}` }, c.name)),
          el("td", { class: "code" }, c.joincode), el("td", {}, String(c.children)))))));
    }
    $("signin-form").addEventListener("submit", async (ev) => {
      ev.preventDefault(); clear();
      const f = new FormData(ev.target);
      try {
        await post("api/signin", { email: f.get("email"), password: f.get("password") });
        $("signin-note").hidden = true;
        await load();
      }
      catch (e) { showError(error, e); }
    });
    $("password-form").addEventListener("submit", async (ev) => {
      ev.preventDefault(); clear();
      const f = new FormData(ev.target);
      try {
        await post("api/password", { current: f.get("current"), new: f.get("new") });
        $("signin-form").reset(); await load();
        $("signin-note").textContent = _("Your new password is saved. Sign in with it now.");
        $("signin-note").hidden = false;
      } catch (e) { showError(error, e); }
    });
    $("new-class").addEventListener("submit", async (ev) => {
      ev.preventDefault(); clear();
      try { await post("api/classes/new", { name: new FormData(ev.target).get("name") }); ev.target.reset(); await load(); }
      catch (e) { showError(error, e); }
    });
    load().catch(fail);
  }

  const FLAGS = ["calm", "audio", "nextbutton", "timealert", "largetext", "keyboardonly"];

  // The teacher's own name for a child: kept with the class, seen by this teacher only.
  function nameForm(c, r) {
    const input = el("input", { name: "displayname", maxlength: "40", autocomplete: "off", value: r.displayName || "",
                                "aria-label": _("Your name for {name}", { name: r.name }), placeholder: _("Add a name") });
    const status = el("span", { class: "note", role: "status" });
    return el("form", { class: "name-form", onsubmit: async (ev) => {
      ev.preventDefault(); clear(); status.textContent = "";
      try {
        const saved = await post("api/classes/displayname", { classid: c.id, member: r.member, name: input.value });
        input.value = saved.displayName;
        r.displayName = saved.displayName;
        status.textContent = _("Saved");
      } catch (e) { showError(error, e); }
    } }, input, el("button", { type: "submit", class: "quiet" }, _("Save")), status);
  }

  // What the teacher sets for one child: the game takes it at the child's next sign-in.
  const SWITCHES = [["largetext", _("Large text")], ["highcontrast", _("High contrast")], ["audio", _("Read aloud")],
                    ["keyboardonly", _("Keyboard only")], ["switchplay", _("Switch play")],
                    ["calmmotion", _("Calm motion")], ["timealert", _("Time alert in the check")],
                    ["nextbutton", _("Next button in the check")]];
  function accessForm(c, r) {
    const a = r.access;
    const who = r.displayName || r.name;
    const choice = (name, label, options, value) => el("label", {}, label + " ",
      el("select", { name }, ...options.map(([v, text]) => {
        const o = el("option", { value: String(v) }, text);
        o.selected = String(v) === String(value);
        return o;
      })));
    const status = el("span", { class: "note", role: "status" });
    const form = el("form", { class: "access-form", "aria-label": _("Access settings for {child}", { child: who }), onsubmit: async (ev) => {
      ev.preventDefault(); clear(); status.textContent = "";
      const fields = { classid: c.id, member: r.member, font: form.font.value, scanseconds: form.scanseconds.value,
                       moretime: form.moretime.value };
      for (const [name] of SWITCHES) fields[name] = form[name].checked ? "1" : "0";
      try {
        const saved = await post("api/classes/access", fields);
        r.access = saved.access;
        status.textContent = _("Saved");
      } catch (e) { showError(error, e); }
    } },
      choice("font", _("Font"), [["andika", "Andika"], ["opendyslexic", "OpenDyslexic"]], a.font),
      ...SWITCHES.map(([name, label]) => {
        const box = el("input", { type: "checkbox", name, value: "1" });
        box.checked = a[name];
        return el("label", {}, box, " " + label);
      }),
      choice("scanseconds", _("Scan time"), [1, 2, 3].map((n) => [n, _("{n} s", { n })]), a.scanseconds),
      choice("moretime", _("More time"), [[100, "×1"], [150, "×1.5"], [200, "×2"]], a.moretime),
      el("button", { type: "submit", class: "quiet" }, _("Save")), status);
    return el("details", {}, el("summary", {}, _("Access")), form);
  }

  async function classPage() {
    const id = params.get("id");
    async function load() {
      await get("api/me");
      const data = await get(`api/class?classid=${encodeURIComponent(id)}`);
      const c = data.class;
      document.title = _("{class} – Brontix for teachers", { class: c.name });
      $("title").textContent = c.name;
      $("joincode").textContent = c.joincode;
      $("csv").href = `api/class.csv?classid=${c.id}`;
      const form = $("arrangements");
      form.fluencyseconds.value = String(c.arrangements.fluencyseconds);
      for (const flag of FLAGS) form[flag].checked = c.arrangements[flag];

      // Refused results show beside the name, so tampering or a broken device is seen, not silence.
      const refused = (r) => r.refused > 0
        ? el("span", { class: "refused" }, _n("{n} result could not be counted this week",
                                               "{n} results could not be counted this week", r.refused))
        : null;
      const rows = data.children.map((r) => [
        { node: nameForm(c, r), sort: (r.displayName || "\uffff" + r.name).toLowerCase() },
        { node: el("span", {}, el("a", { href: `child.html?class=${c.id}&member=${r.member}` }, r.name), refused(r)),
          sort: r.name },
        { text: String(r.level), sort: r.level },
        { text: brontix.minutes(r.weekSeconds), sort: r.weekSeconds },
        { text: r.fluent === null ? "—" : _("{n} of {all}", { n: r.fluent, all: 144 }) + (r.needsCheck > 0
            ? _n(", {n} needs a check", ", {n} need a check", r.needsCheck) : ""),
          sort: r.fluent === null ? -1 : r.fluent },
        { text: r.lastCheck === null ? "—" : _("{n} of {all}", { n: r.lastCheck.score, all: 25 }),
          sort: r.lastCheck ? r.lastCheck.score : -1 },
        { text: brontix.when(r.lastSeen), sort: r.lastSeen },
        { node: accessForm(c, r), sort: 0 },
        { node: el("button", { type: "button", class: "quiet", onclick: async () => {
            if (!confirm(_("Remove {child} from {class}?", { child: r.displayName || r.name, class: c.name }))) return;
            try { await post("api/classes/remove", { classid: c.id, member: r.member }); await load(); }
            catch (e) { showError(error, e); } },
            "aria-label": _("Remove {child} from the class", { child: r.displayName || r.name }) }, _("Remove")), sort: 0 },
        { node: el("button", { type: "button", class: "quiet", onclick: async () => {
            if (!confirm(_("Delete {child} for good, with all their play? Only for a child who has lost every device.",
                           { child: r.displayName || r.name }))) return;
            try { await post("api/classes/deleteplayer", { classid: c.id, member: r.member }); await load(); }
            catch (e) { showError(error, e); } },
            "aria-label": _("Delete {child} for good", { child: r.displayName || r.name }) }, _("Delete")), sort: 0 },
      ]);
      $("children").replaceChildren(data.children.length
        ? brontix.sortable([_("Name"), _("Dinosaur"), _("Level"), _("Play this week"), _("Facts fluent"), _("Last check"),
                            _("Last seen"), { name: _("Access"), hidden: true }, { name: _("Remove"), hidden: true },
                            { name: _("Delete"), hidden: true }], rows)
        : el("p", { class: "note" }, _("No children yet: give them the join code.")));

      const fluency = data.heatmap.kind === "fluency";
      $("heatmap-title").textContent = fluency ? _("Share of the class fluent on each fact") : _("Share of answers right on each fact");
      $("heatmap").replaceChildren(brontix.heatmap((i) => {
        const v = data.heatmap.cells[i];
        if (v === null) return { colour: "#d9d9d9", text: "", title: _("not answered yet") };
        return { ...brontix.shade(v), text: String(Math.round(v * 100)), title: `${Math.round(v * 100)}%` };
      }, fluency ? _("Percent of the class fluent on each fact") : _("Percent of the class's answers right")),
      brontix.legend([{ name: _("Not answered yet"), colour: "#d9d9d9" }, { name: "0%", colour: brontix.shade(0).colour },
                      { name: "50%", colour: brontix.shade(0.5).colour }, { name: "100%", colour: brontix.shade(1).colour }]),
      ...(fluency ? [brontix.el("p", { class: "note" }, brontix.FLUENT_MEANS)] : []));
      $("hardest").replaceChildren(...(data.hardest.length
        ? data.hardest.map((f) => el("li", {}, _("{sum}: {wrong} wrong of {all}",
                                                 { sum: `${f.a} × ${f.b}`, wrong: f.wrong, all: f.right + f.wrong })))
        : [el("li", { class: "note" }, _("No wrong answers yet."))]));
      const reports = (await get(`api/reports?classid=${encodeURIComponent(id)}`)).reports;
      // The reason comes as the protocol's word; the teacher reads what the child chose.
      const REASONS = { rude: _c("report reason", "rude words"), contact: _c("report reason", "asks to chat or meet"),
                        mean: _c("report reason", "mean or unkind"), scary: _c("report reason", "scary or upsetting"),
                        other: _c("report reason", "something else") };
      const act = (r) => {
        const level = r.kind === "level";
        if (level && r.hidden) return { text: _("Hidden"), sort: 1 };
        return { node: el("button", { type: "button", class: "quiet", "data-report": String(r.id), onclick: async () => {
            if (!confirm(level ? _("Hide the level \"{level}\" from every list?", { level: r.reported })
                               : _("Give {child} a safe name (their dinosaur's ending alone)?", { child: r.child }))) return;
            try { await post(level ? "api/reports/hidelevel" : "api/reports/rename", { classid: c.id, target: r.target }); await load(); }
            catch (e) { showError(error, e); } } }, level ? _("HIDE LEVEL") : _("RENAME")), sort: 0 };
      };
      $("reports").replaceChildren(reports.length
        ? brontix.sortable([_("Child"), _("Reported"), _("What"), _("Why"), _("When"), ""], reports.map((r) => [
            { text: r.child, sort: r.child },
            { text: r.kind === "level" ? _("a level") : _("the name"), sort: r.kind },
            { text: r.reported, sort: r.reported },
            { text: REASONS[r.reason] || r.reason, sort: r.reason },
            { text: brontix.when(r.at), sort: r.at },
            act(r),
          ]))
        : el("p", { class: "note" }, _("No reports.")));
      $("checks").replaceChildren(data.checks.length
        ? brontix.chart(data.checks.map((p) => ({ value: p.average, label: brontix.day(p.day) })), _("Average check score by day"))
        : el("p", { class: "note" }, _("No tables check taken yet.")));
    }
    $("newcode").addEventListener("click", async () => {
      clear();
      try { const r = await post("api/classes/code", { classid: id }); $("joincode").textContent = r.joincode; }
      catch (e) { showError(error, e); }
    });
    $("arrangements").addEventListener("submit", async (ev) => {
      ev.preventDefault(); clear();
      const f = ev.target;
      try {
        const fields = { classid: id, fluencyseconds: f.fluencyseconds.value };
        for (const flag of FLAGS) fields[flag] = f[flag].checked ? "1" : "0";
        await post("api/classes/arrangements", fields);
        $("saved").hidden = false;
      } catch (e) { showError(error, e); }
    });
    load().catch(fail);
  }

  async function childPage() {
    const cls = params.get("class"), member = params.get("member");
    $("back").href = `class.html?id=${encodeURIComponent(cls)}`;
    try {
      const data = await get(`api/child?classid=${encodeURIComponent(cls)}&member=${encodeURIComponent(member)}`);
      brontix.childView(data, $("child"));
    } catch (e) { fail(e); }
  }

  function parent() {
    $("code-form").addEventListener("submit", async (ev) => {
      ev.preventDefault(); clear();
      try {
        const data = await post("api/child", { code: new FormData(ev.target).get("code") });
        brontix.childView(data, $("child"));
      } catch (e) { $("child").replaceChildren(); showError(error, e); }
    });
  }

  ({ teacher, class: classPage, child: childPage, parent })[document.body.dataset.page]();
})();
