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
          await post("api/signout"); location.reload(); } }, "Sign out"));
      if (me.mustChangePassword) { show("password"); return; }
      show("classes");
      const { classes } = await get("api/classes");
      const list = $("class-list");
      if (!classes.length) { list.replaceChildren(el("p", { class: "note" }, "No classes yet.")); return; }
      list.replaceChildren(el("div", { class: "table-wrap" }, el("table", {},
        el("tr", {}, el("th", {}, "Class"), el("th", {}, "Join code"), el("th", {}, "Children")),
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
        $("signin-note").textContent = "Your new password is saved. Sign in with it now.";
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
                                "aria-label": `Your name for ${r.name}`, placeholder: "Add a name" });
    const status = el("span", { class: "note", role: "status" });
    return el("form", { class: "name-form", onsubmit: async (ev) => {
      ev.preventDefault(); clear(); status.textContent = "";
      try {
        const saved = await post("api/classes/displayname", { classid: c.id, member: r.member, name: input.value });
        input.value = saved.displayName;
        r.displayName = saved.displayName;
        status.textContent = "Saved";
      } catch (e) { showError(error, e); }
    } }, input, el("button", { type: "submit", class: "quiet" }, "Save"), status);
  }

  async function classPage() {
    const id = params.get("id");
    async function load() {
      await get("api/me");
      const data = await get(`api/class?classid=${encodeURIComponent(id)}`);
      const c = data.class;
      document.title = `${c.name} – Brontix for teachers`;
      $("title").textContent = c.name;
      $("joincode").textContent = c.joincode;
      $("csv").href = `api/class.csv?classid=${c.id}`;
      const form = $("arrangements");
      form.fluencyseconds.value = String(c.arrangements.fluencyseconds);
      for (const flag of FLAGS) form[flag].checked = c.arrangements[flag];

      // Refused results show beside the name, so tampering or a broken device is seen, not silence.
      const refused = (r) => r.refused > 0
        ? el("span", { class: "refused" }, `${r.refused} ${r.refused === 1 ? "result" : "results"} could not be counted this week`)
        : null;
      const rows = data.children.map((r) => [
        { node: nameForm(c, r), sort: (r.displayName || "\uffff" + r.name).toLowerCase() },
        { node: el("span", {}, el("a", { href: `child.html?class=${c.id}&member=${r.member}` }, r.name), refused(r)),
          sort: r.name },
        { text: String(r.level), sort: r.level },
        { text: brontix.minutes(r.weekSeconds), sort: r.weekSeconds },
        { text: r.fluent === null ? "—" : `${r.fluent} of 144` + (r.needsCheck > 0
            ? `, ${r.needsCheck} ${r.needsCheck === 1 ? "needs" : "need"} a check` : ""),
          sort: r.fluent === null ? -1 : r.fluent },
        { text: r.lastCheck === null ? "—" : `${r.lastCheck.score} of 25`, sort: r.lastCheck ? r.lastCheck.score : -1 },
        { text: brontix.when(r.lastSeen), sort: r.lastSeen },
        { node: el("button", { type: "button", class: "quiet", onclick: async () => {
            if (!confirm(`Remove ${r.displayName || r.name} from ${c.name}?`)) return;
            try { await post("api/classes/remove", { classid: c.id, member: r.member }); await load(); }
            catch (e) { showError(error, e); } },
            "aria-label": `Remove ${r.displayName || r.name} from the class` }, "Remove"), sort: 0 },
        { node: el("button", { type: "button", class: "quiet", onclick: async () => {
            if (!confirm(`Delete ${r.displayName || r.name} for good, with all their play? Only for a child who has lost every device.`)) return;
            try { await post("api/classes/deleteplayer", { classid: c.id, member: r.member }); await load(); }
            catch (e) { showError(error, e); } },
            "aria-label": `Delete ${r.displayName || r.name} for good` }, "Delete"), sort: 0 },
      ]);
      $("children").replaceChildren(data.children.length
        ? brontix.sortable(["Name", "Dinosaur", "Level", "Play this week", "Facts fluent", "Last check", "Last seen",
                            { name: "Remove", hidden: true }, { name: "Delete", hidden: true }], rows)
        : el("p", { class: "note" }, "No children yet: give them the join code."));

      const fluency = data.heatmap.kind === "fluency";
      $("heatmap-title").textContent = fluency ? "Share of the class fluent on each fact" : "Share of answers right on each fact";
      $("heatmap").replaceChildren(brontix.heatmap((i) => {
        const v = data.heatmap.cells[i];
        if (v === null) return { colour: "#d9d9d9", text: "", title: "not answered yet" };
        return { ...brontix.shade(v), text: String(Math.round(v * 100)), title: `${Math.round(v * 100)}%` };
      }, fluency ? "Percent of the class fluent on each fact" : "Percent of the class's answers right"),
      brontix.legend([{ name: "Not answered yet", colour: "#d9d9d9" }, { name: "0%", colour: brontix.shade(0).colour },
                      { name: "50%", colour: brontix.shade(0.5).colour }, { name: "100%", colour: brontix.shade(1).colour }]),
      ...(fluency ? [brontix.el("p", { class: "note" }, brontix.FLUENT_MEANS)] : []));
      $("hardest").replaceChildren(...(data.hardest.length
        ? data.hardest.map((f) => el("li", {}, `${f.a} × ${f.b}: ${f.wrong} wrong of ${f.right + f.wrong}`))
        : [el("li", { class: "note" }, "No wrong answers yet.")]));
      const reports = (await get(`api/reports?classid=${encodeURIComponent(id)}`)).reports;
      const act = (r) => {
        const level = r.kind === "level";
        if (level && r.hidden) return { text: "Hidden", sort: 1 };
        return { node: el("button", { type: "button", class: "quiet", "data-report": String(r.id), onclick: async () => {
            if (!confirm(level ? `Hide the level "${r.reported}" from every list?`
                               : `Give ${r.child} a safe name (their dinosaur's ending alone)?`)) return;
            try { await post(level ? "api/reports/hidelevel" : "api/reports/rename", { classid: c.id, target: r.target }); await load(); }
            catch (e) { showError(error, e); } } }, level ? "HIDE LEVEL" : "RENAME"), sort: 0 };
      };
      $("reports").replaceChildren(reports.length
        ? brontix.sortable(["Child", "Reported", "What", "Why", "When", ""], reports.map((r) => [
            { text: r.child, sort: r.child },
            { text: r.kind === "level" ? "a level" : "the name", sort: r.kind },
            { text: r.reported, sort: r.reported },
            { text: r.reason, sort: r.reason },
            { text: brontix.when(r.at), sort: r.at },
            act(r),
          ]))
        : el("p", { class: "note" }, "No reports."));
      $("checks").replaceChildren(data.checks.length
        ? brontix.chart(data.checks.map((p) => ({ value: p.average, label: brontix.day(p.day) })), "Average check score by day")
        : el("p", { class: "note" }, "No tables check taken yet."));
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
