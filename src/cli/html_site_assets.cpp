#include "cli/html_site_assets.h"

namespace cli {

const std::string_view kSiteStyle = R"CSS(body { font-family: sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; }
table { border-collapse: collapse; }
th, td { padding: 0.2em 0.8em; text-align: left; vertical-align: top; }
th { border-bottom: 1px solid #888; }
tr:nth-child(even) td { background: #f2f2f2; }
td.size { text-align: right; font-variant-numeric: tabular-nums; }
form { margin: 1em 0; }
#status { color: #555; }
)CSS";

const std::string_view kSiteScript = R"JS("use strict";
var CDX = (function () {
  var discs = [], chunks = {}, shards = {};
  var perChunk = 256, shownHits = 100;

  function load(src, done) {
    var s = document.createElement("script");
    s.src = src;
    s.onload = done;
    s.onerror = done;
    document.head.appendChild(s);
  }
  function loadAll(srcs, done) {
    var left = srcs.length;
    if (left === 0) { done(); return; }
    srcs.forEach(function (src) { load(src, function () { if (--left === 0) done(); }); });
  }
  function el(tag, text) {
    var e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    return e;
  }
  function size(n) { return n === null ? "" : n.toLocaleString("de-DE"); }
  function parentOf(path) { var i = path.lastIndexOf("\\"); return i < 0 ? "" : path.substring(0, i); }
  function nameOf(path) { return path.substring(path.lastIndexOf("\\") + 1); }
  // Upper-cased as the index is: a-z and the letters of the DOS character set that have a
  // capital there; nothing else changes (the browser's own would make ß into SS).
  function upcase(text) {
    var small = "äöüéñåç", capital = "ÄÖÜÉÑÅÇ";
    return text.replace(/[a-zäöüéñåç]/g, function (c) {
      var i = small.indexOf(c);
      return i < 0 ? c.toUpperCase() : capital[i];
    });
  }
  // The first two characters of a word: the search index file it stands in.
  function keyOf(word) {
    var key = "";
    for (var i = 0; i < 2 && i < word.length; i++) key += /[A-Z0-9]/.test(word[i]) ? word[i] : "_";
    return key;
  }
  function chunkName(d, k) { return "data/c" + d + "-" + k + ".js"; }
  function row(cells) {
    var tr = el("tr");
    cells.forEach(function (c) { tr.appendChild(c); });
    return tr;
  }
  function cell(text, cls) { var td = el("td", text); if (cls) td.className = cls; return td; }
  function linkCell(text, href) { var td = el("td"), a = el("a", text); a.href = href; td.appendChild(a); return td; }
  function table(headings) {
    var t = el("table"), tr = el("tr");
    headings.forEach(function (h) { tr.appendChild(el("th", h)); });
    t.appendChild(tr);
    return t;
  }

  // The folder of a disc named by the address's #, folders first with the sizes below them.
  function showDisc(d, entries) {
    var totals = {}, root = entries.length ? entries[0][0].substring(0, 2) : "";
    entries.forEach(function (e) {
      if (e[1] !== "f" || e[2] === null) return;
      for (var p = parentOf(e[0]); p.length > 2; p = parentOf(p)) totals[p] = (totals[p] || 0) + e[2];
    });
    function render() {
      var folder = decodeURIComponent(location.hash.substring(1)) || root;
      var view = document.getElementById("folder");
      view.textContent = "";
      view.appendChild(el("h2", folder.length === 2 ? folder + "\\" : folder));
      var t = table(["Name", "Größe", "Datum", "Beschreibung"]);
      if (folder !== root) t.appendChild(row([linkCell("..", "#" + encodeURIComponent(parentOf(folder))), cell(""), cell(""), cell("")]));
      var inside = entries.filter(function (e) { return parentOf(e[0]) === folder; });
      inside.filter(function (e) { return e[1] === "d"; }).concat(inside.filter(function (e) { return e[1] !== "d"; }))
        .forEach(function (e) {
          var name = nameOf(e[0]);
          var first = e[1] === "d" ? linkCell(name + "\\", "#" + encodeURIComponent(e[0])) : cell(name);
          t.appendChild(row([first, cell(size(e[1] === "d" ? (totals[e[0]] || 0) : e[2]), "size"), cell(e[3].substring(0, 10) + " " + e[3].substring(11, 16)), cell(e[4])]));
        });
      view.appendChild(t);
    }
    window.addEventListener("hashchange", render);
    render();
  }

  function search(text) {
    var status = document.getElementById("status"), results = document.getElementById("results");
    var term = upcase(text.trim());
    results.textContent = "";
    if (term.length < 2) { status.textContent = "Bitte mindestens 2 Zeichen eingeben."; return; }
    var key = keyOf(term);
    function answer() {
      var seen = {}, hits = [];
      (shards[key] || []).forEach(function (r) {
        var id = r[1] + "-" + r[2];
        if (r[0].indexOf(term) === 0 && !seen[id] && hits.length < shownHits) { seen[id] = true; hits.push(r); }
      });
      var needed = {};
      hits.forEach(function (h) { var c = h[1] + "-" + Math.floor(h[2] / perChunk); if (!chunks[c]) needed[c] = chunkName(h[1], Math.floor(h[2] / perChunk)); });
      loadAll(Object.keys(needed).map(function (c) { return needed[c]; }), function () {
        status.textContent = hits.length === 0 ? "Nichts gefunden." : hits.length + (hits.length === shownHits ? "+" : "") + " Treffer";
        if (hits.length === 0) return;
        var t = table(["Archiv", "Pfad", "Größe", "Datum", "Beschreibung"]);
        hits.forEach(function (h) {
          var rows = chunks[h[1] + "-" + Math.floor(h[2] / perChunk)] || [], e = rows[h[2] % perChunk];
          if (!e) return;
          t.appendChild(row([linkCell(discs[h[1]].label, "d" + h[1] + ".html#" + encodeURIComponent(parentOf(e[0]))), cell(e[0]), cell(size(e[2]), "size"), cell(e[3].substring(0, 10)), cell(e[4])]));
        });
        results.appendChild(t);
      });
    }
    if (shards[key]) answer(); else load("data/s-" + key + ".js", function () { if (!shards[key]) shards[key] = []; answer(); });
  }

  function start() {
    var form = document.getElementById("search");
    form.addEventListener("submit", function (event) { event.preventDefault(); search(document.getElementById("term").value); });
    var d = document.body.getAttribute("data-disc");
    if (d === null) return;
    d = Number(d);
    var srcs = [];
    for (var k = 0; k < discs[d].chunks; k++) srcs.push(chunkName(d, k));
    loadAll(srcs, function () {
      var entries = [];
      for (var k = 0; k < discs[d].chunks; k++) entries = entries.concat(chunks[d + "-" + k] || []);
      showDisc(d, entries);
    });
  }

  return {
    discs: function (list) { discs = list; },
    chunk: function (d, k, rows) { chunks[d + "-" + k] = rows; },
    shard: function (key, rows) { shards[key] = rows; },
    start: start
  };
})();
)JS";

}  // namespace cli
