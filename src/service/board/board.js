// The bench board: one tile per channel, the tallies and the last memo lines, kept live from the
// service's event stream. Everything it loads comes from the program itself.
"use strict";

const memoLines = 30;
const token = new URLSearchParams(location.search).get("access_token");
const withToken = (path) => token ? path + (path.includes("?") ? "&" : "?") + "access_token=" + encodeURIComponent(token) : path;
let bench = null;

const el = (tag, cls, text) => {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
};

function tile(ch) {
  let t = document.getElementById("tile-" + ch);
  if (t) return t;
  t = el("div", "tile");
  t.id = "tile-" + ch;
  t.dataset.channel = ch;
  const h = el("h3");
  h.append(el("span", "", "C" + ch), el("span", "counts"));
  const bar = el("div", "bar");
  bar.append(el("div"));
  t.append(h, el("div", "unit"), el("div", "port"), el("div", "state"), bar, el("div", "result"));
  document.getElementById("tiles").append(t);
  return t;
}

function showGauge(t, g) {
  const fill = t.querySelector(".bar div");
  fill.style.width = Math.max(0, Math.min(100, g.percent)) + "%";
  fill.classList.toggle("red", g.colour === "red");
}

function showResult(t, r) {
  const res = t.querySelector(".result");
  if (!r) { res.textContent = ""; delete t.dataset.result; return; }
  t.dataset.result = r.ok ? "ok" : "ng";
  res.textContent = (r.ok ? "OK " : "NG ") + r.operation + ": " + r.result_text +
    (r.serial !== null ? " #" + r.serial : "") + " (" + (r.duration_ms / 1000).toFixed(1) + " s)";
}

function showChannel(c) {
  const t = tile(c.channel);
  t.dataset.state = c.state;
  t.querySelector(".unit").textContent = c.unit_name || "no unit";
  t.querySelector(".port").textContent = c.port || "";
  t.querySelector(".state").textContent = c.state === "busy" ? "busy: " + (c.operation || "command") : c.state;
  t.querySelector(".counts").textContent = "OK " + c.ok + " / NG " + c.ng;
  showGauge(t, c.gauge);
  showResult(t, c.last_result);
}

function showTallies() {
  let ok = 0, ng = 0;
  for (const c of bench.channels) { ok += c.ok; ng += c.ng; }
  document.getElementById("total-ok").textContent = ok;
  document.getElementById("total-ng").textContent = ng;
  document.getElementById("yield").textContent = ok + ng ? (100 * ok / (ok + ng)).toFixed(1) + " %" : "–";
}

function showBench(b) {
  bench = b;
  document.getElementById("station").textContent = b.station;
  const j = b.job;
  document.getElementById("job").textContent = j.loaded
    ? j.chip + " · " + j.file + " · chip checksum 0x" + j.checksums.chip.toString(16).toUpperCase().padStart(8, "0")
    : (b.chip ? b.chip + " · no object file" : "No job loaded");
  for (const c of b.channels) showChannel(c);
  showTallies();
}

async function reload() {
  const r = await fetch(withToken("/api/v1/bench"), { cache: "no-store" });
  if (r.ok) showBench(await r.json());
}

async function loadMemo() {
  const r = await fetch(withToken("/api/v1/memo?last=" + memoLines), { cache: "no-store" });
  if (!r.ok) return;
  const list = document.getElementById("memo");
  list.textContent = "";
  for (const line of (await r.json()).lines) addMemo(line);
}

function addMemo(line) {
  const list = document.getElementById("memo");
  list.append(el("li", "", line));
  while (list.children.length > memoLines) list.firstChild.remove();
  list.scrollTop = list.scrollHeight;
}

function channelOf(n) { return bench && bench.channels.find((c) => c.channel === n); }

function listen() {
  const link = document.getElementById("link");
  const events = new EventSource(withToken("/api/v1/events"));
  events.addEventListener("hello", () => {
    link.textContent = "live";
    link.className = "link up";
    reload();
    loadMemo();
  });
  events.onerror = () => { link.textContent = "reconnecting…"; link.className = "link down"; };
  events.addEventListener("memo", (e) => addMemo(JSON.parse(e.data).line));
  events.addEventListener("gauge", (e) => {
    const g = JSON.parse(e.data);
    const c = channelOf(g.channel);
    if (c) c.gauge = g;
    showGauge(tile(g.channel), g);
  });
  events.addEventListener("result", (e) => {
    const r = JSON.parse(e.data);
    const c = channelOf(r.channel);
    if (c) {
      c.last_result = r;
      if (c.state === "busy" && r.operation !== "stand-alone") c.state = "ready";
      if (["auto", "program", "stand-alone"].includes(r.operation)) r.ok ? c.ok++ : c.ng++;
      showChannel(c);
      showTallies();
    }
  });
  events.addEventListener("run-started", reload);
  events.addEventListener("run-ended", reload);
  events.addEventListener("bench", reload);
}

reload().then(loadMemo).finally(listen);
