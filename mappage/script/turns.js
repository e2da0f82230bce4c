  // The map page's script, part "turns": the turns the page keeps: their
  // standings, what changed, the chart and table, and stepping through them.
  // The parts in mappage/script/ are joined into one script inside one
  // function, in the order that CMakeLists.txt gives
  // (cmake/join_script.cmake), and share its names.

  // The turns the page keeps (the text of #turns and of the pieces of
  // class "turns" after it, joined): the newest whole, per place three
  // numbers of the texts of PoliticalControl, PlanetType and StarbaseType
  // (0: no hex), each older turn as the places where it differs from the
  // turn after it; and each turn's time and standings.
  // Shown: 0 is the newest, the webmap as it is.
  var TURNS = (function (pieces) {
    if (!pieces.length) return null;
    var t = { lists: [], turns: [], widths: [] };
    var text = Array.prototype.map.call(pieces, function (piece) { return piece.textContent; }).join("");
    text.split("\n").forEach(function (line) {
      var last = t.turns[t.turns.length - 1];
      // A turn's differences stay one text, read where they are used
      // (eachDifference): split into words as the page opened, the fifty
      // turns of a big map made some 16,000 strings, and the collector's
      // work on them slowed every opening.
      if (line === "was" || line.slice(0, 4) === "was ") {
        if (last) last.was = line.slice(4);
        return;
      }
      var w = line.split(" "), head = w[0];
      var text = function (v) { return v === "~" ? "" : value(v); };
      if (head === "controls" || head === "planets" || head === "starbases") t.lists.push(w.slice(1).map(text));
      else if (head === "places") t.places = w[1];
      else if (head === "turn") t.turns.push({ at: Number(w[1]), stand: [], was: "" });
      else if (head === "stand" && last) last.stand.push([text(w[1])].concat(w.slice(2).map(Number)));
    });
    if (t.lists.length !== 3 || !t.turns.length) return null;
    // The digits each number takes, as the page's writer counted them, the
    // digits of a place's three, and of a place's own number in an older
    // turn's differences.
    t.widths = M.w;
    t.each = t.widths[0] + t.widths[1] + t.widths[2];
    t.placeDigits = t.widths[3];
    return t;
  })(document.querySelectorAll("#turns, script.turns"));
  var shown = 0, kindsNow = kinds.slice();
  // The three numbers at digits[at] into into[to ... to + 2].
  function readTriple(digits, at, into, to) {
    for (var j = 0; j < 3; j++) {
      var n = 0, w = TURNS.widths[j];
      for (var k = 0; k < w; k++) n = n * 62 + digit[digits.charCodeAt(at + k) & 127];
      into[to + j] = n; at += w;
    }
  }
  function triple(digits, at) {
    var out = [0, 0, 0];
    readTriple(digits, at, out, 0);
    return out;
  }
  // Each place where turn i differs from the turn after it, in the order
  // of places: fn(p, digits, at), its three numbers at digits[at]. The
  // text, as the writer makes it: per place its number and then its three,
  // in digits of fixed widths, one place after another (on a big map
  // "0Q6633" is place 1,618 with the numbers 6, 3 and 3).
  function eachDifference(i, fn) {
    var text = TURNS.turns[i].was, wide = TURNS.placeDigits, step = wide + TURNS.each;
    for (var at = 0; at + step <= text.length; at += step) {
      var p = 0;
      for (var k = 0; k < wide; k++) p = p * 62 + digit[text.charCodeAt(at + k) & 127];
      fn(p, text, at + wide);
    }
  }
  // Per place its three numbers at turn i, place p's at 3 p ... 3 p + 2 (in
  // one typed array: a big map's 16,129 places are read at every opening,
  // where an array per place kept the collector busy).
  function stateAt(i) {
    var state = new Int32Array(3 * PLACES);
    for (var p = 0; p < PLACES; p++) readTriple(TURNS.places, p * TURNS.each, state, 3 * p);
    var into = function (p, digits, at) { readTriple(digits, at, state, 3 * p); };
    for (var t = 1; t <= i; t++) eachDifference(t, into);
    return state;
  }
  // Place p's three numbers in a state of stateAt.
  function placeIn(state, p) { return state.subarray(3 * p, 3 * p + 3); }
  // The owner of the hex at place p at every kept turn, the newest first:
  // its triple at the newest turn, then each older turn's where it differs.
  function ownersOf(p) {
    var n = triple(TURNS.places, p * TURNS.each), owners = [];
    var mine = function (q, digits, at) { if (q === p) n = triple(digits, at); };
    TURNS.turns.forEach(function (t, i) {
      if (i > 0) eachDifference(i, mine);
      owners.push(n[0] ? TURNS.lists[0][n[0] - 1] : null);
    });
    return owners;
  }
  // "House Aranth at turns 2-3 of 3; Empire 1 at turn 1 of 3": the owners
  // of place p over the kept turns, each run of turns once.
  function ownersText(p) {
    var owners = ownersOf(p), count = owners.length, parts = [];
    for (var i = 0; i < count;) {
      var j = i;
      while (j + 1 < count && owners[j + 1] === owners[i]) j++;
      var from = count - j, to = count - i;
      parts.push((owners[i] === null ? "no hex" : classNameOf(owners[i])) + " at " +
        (from === to ? "turn " + from : "turns " + from + "\u2013" + to) + " of " + count);
      i = j + 1;
    }
    return parts.join("; ");
  }
  // Turn i's hex at place p as texts, or null where there was none.
  var shownState = null;
  function turnHex(i, p) {
    var n = placeIn(i === shown && shownState ? shownState : stateAt(i), p);
    return n[0] ? [TURNS.lists[0][n[0] - 1], TURNS.lists[1][n[1] - 1], TURNS.lists[2][n[2] - 1]] : null;
  }
  // A time as the player's browser writes one: one formatter made once,
  // which is many times quicker than a formatting call for each of the
  // fifty turns a page may keep.
  var dateFormat = null;
  try {
    dateFormat = new Intl.DateTimeFormat(undefined, { dateStyle: "medium", timeStyle: "short" });
  } catch (e) {
    dateFormat = null;
  }
  function when(seconds) {
    var d = new Date(seconds * 1000);
    return dateFormat ? dateFormat.format(d) : d.toLocaleString();
  }
  function plural(n, one, many) { return n + " " + (n === 1 ? one : many); }
  // What changed from turn i + 1 to turn i: the places (into changed), and
  // the summary's words.
  function changesTo(i) {
    changed = {};
    var entries = [];
    if (i + 1 >= TURNS.turns.length) {
      listChanges(entries);
      return "The oldest turn this page keeps.";
    }
    // A place listed at turn i + 1 holds there the numbers its entry gives;
    // at the newest turn, those of the newest.
    var now = i === 0 ? null : i === shown && shownState ? shownState : stateAt(i), hands = 0, other = 0;
    eachDifference(i + 1, function (p, digits, at) {
      var a = triple(digits, at);
      var b = now ? placeIn(now, p) : triple(TURNS.places, p * TURNS.each);
      changed[p] = true;
      if (a[0] && b[0] && TURNS.lists[0][a[0] - 1] !== TURNS.lists[0][b[0] - 1]) hands++;
      else other++;
      entries.push([p, a, b]);
    });
    listChanges(entries);
    return plural(hands, "hex changed hands", "hexes changed hands") +
      (other ? ", " + plural(other, "more hex", "more hexes") + " changed planet, starbase or presence" : "") +
      " since the turn before (" + when(TURNS.turns[i + 1].at) + ").";
  }
  // What became of the hex at place p between the turn before (a) and the
  // turn shown (b), each three numbers (0: no hex): "House Aranth took
  // X 0, Y 2 from Empire 1", "X 0, Y 5 lost its planet".
  function changeOf(p, a, b) {
    var x = M.x[0] + p % ACROSS, y = M.y[0] + Math.floor(p / ACROSS), where = "X " + x + ", Y " + y;
    var text = function (list, n) { return TURNS.lists[list][n - 1]; };
    var entry = function (hands, words) { return { p: p, x: x, y: y, hands: hands, text: words }; };
    if (!a[0]) return entry(false, where + " came onto the map, " + classNameOf(text(0, b[0])) + "'s");
    if (!b[0]) return entry(false, where + " left the map");
    var was = text(0, a[0]), is = text(0, b[0]);
    if (was !== is) {
      return entry(true, classOf(is) === NO_CONTROL ? classNameOf(was) + " lost " + where + " to no control"
        : classNameOf(is) + " took " + where + " from " + classNameOf(was));
    }
    var parts = [];
    [[1, "planet"], [2, "starbase"]].forEach(function (kind) {
      var then = showsMarker(text(kind[0], a[kind[0]])), nowHas = showsMarker(text(kind[0], b[kind[0]]));
      if (then && !nowHas) parts.push("lost its " + kind[1]);
      else if (!then && nowHas) parts.push("gained a " + kind[1]);
      else if (text(kind[0], a[kind[0]]) !== text(kind[0], b[kind[0]])) parts.push("changed " + kind[1]);
    });
    return entry(false, where + " " + (parts.join(" and ") || "changed"));
  }
  // The changes at the turn shown, each a button that goes to its hex. A
  // big map's turn changes hundreds of hexes: the list is made only while
  // its panel is open (and when it opens), not with every turn shown.
  // entries: per changed place, the place and its numbers at the turn
  // before and at the turn shown.
  var changesPanel = null, changeList = null, changeEntries = [];
  function listChanges(entries) {
    changeEntries = entries;
    if (!changesPanel) return;
    changesPanel.stale = true;
    if (changesPanel.section.open) changesPanel.fill();
  }
  function fillChangeList() {
    changeList.textContent = "";
    var entries = changeEntries.map(function (c) { return changeOf(c[0], c[1], c[2]); });
    // Hexes that changed hands first, each group by place.
    entries.sort(function (e, f) { return e.hands !== f.hands ? (e.hands ? -1 : 1) : e.p - f.p; });
    entries.forEach(function (e) {
      var li = document.createElement("li"), b = document.createElement("button");
      b.type = "button";
      b.textContent = e.text;
      b.addEventListener("click", function () { goTo(e.x, e.y); });
      li.appendChild(b);
      changeList.appendChild(li);
    });
    if (!entries.length) {
      var none = document.createElement("li");
      none.textContent = "Nothing: this is the oldest turn the page keeps.";
      changeList.appendChild(none);
    }
  }
  function showChangeList() {
    changesPanel = panelAfterStandings("changed", "What changed", fillChangeList);
    changeList = document.createElement("ul");
    changeList.className = "changes";
    changesPanel.section.appendChild(changeList);
  }
  // The standings of turn i, each with its hexes gained or lost since the
  // turn before; a control that held hexes then and none now has a row of
  // its own.
  var standingsHead = document.querySelector("table.standings thead tr").cloneNode(true);
  function showStandings(i) {
    var now = TURNS.turns[i].stand, before = i + 1 < TURNS.turns.length ? TURNS.turns[i + 1].stand : null;
    var rows = now.slice(), table = document.querySelector("table.standings");
    if (before) {
      before.forEach(function (s) {
        if (!now.some(function (n) { return n[0] === s[0]; })) rows.push([s[0], 0, 0, 0, 0, 0]);
      });
    }
    // The page's own header, with the turns' column after Hexes.
    var head = standingsHead.cloneNode(true);
    if (before) {
      head.insertCell(2).outerHTML = "<th scope=\"col\" title=\"Hexes gained or lost since the turn before\">" +
        "<span aria-hidden=\"true\">&plusmn;</span><span class=\"sr\">Hexes gained or lost</span></th>";
    }
    var body = rows.map(function (s) {
      var c = classOf(s[0]), was = 0;
      if (before) before.forEach(function (b) { if (b[0] === s[0]) was = b[1]; });
      var change = s[1] - was, name = document.createElement("span");
      name.textContent = classNameOf(s[0]);
      return "<tr><th scope=\"row\"><button type=\"button\" data-c=\"" + c + "\" aria-pressed=\"" +
        (highlighted === c) + "\"><span class=\"sw " + c + "\"></span>" + name.innerHTML + "</button></th><td>" +
        s[1] + "</td>" + (before ? "<td class=\"" + (change > 0 ? "up" : change < 0 ? "down" : "") + "\">" +
        (change > 0 ? "+" + change : change < 0 ? "&minus;" + -change : "0") + "</td>" : "") +
        "<td>" + s[2] + "</td><td>" + s[3] + "</td><td>" + s[4] + "</td><td>" + s[5] + "</td></tr>";
    }).join("");
    table.tHead.textContent = "";
    table.tHead.appendChild(head);
    table.tBodies[0].innerHTML = body;
    wireClassButtons(table);
    highlight(highlighted);
  }
  var summary = document.getElementById("summary"), turnName = document.getElementById("turnname");
  function turnLabel(i) {
    // The newest and the earlier turns alike, the newest said so.
    return "Turn " + (TURNS.turns.length - i) + " of " + TURNS.turns.length + ", " + when(TURNS.turns[i].at) +
      (i === 0 ? " (newest)" : "");
  }
  // Each control's hexes at every kept turn: a chart, the oldest turn at
  // its left, and the same figures as a table, for screen readers and for
  // copying (the chart is hidden from screen readers). Below the
  // standings, folded, and made when it is first opened.
  function showHistory() {
    panelAfterStandings("history", "Hexes by turn", fillHistory);
  }
  function fillHistory(section) {
    var controls = [];
    TURNS.turns.forEach(function (t) {
      t.stand.forEach(function (s) { if (controls.indexOf(s[0]) < 0) controls.push(s[0]); });
    });
    var hexesAt = function (t, control) {
      var n = 0;
      t.stand.forEach(function (s) { if (s[0] === control) n = s[1]; });
      return n;
    };
    var most = 1, last = Math.max(TURNS.turns.length - 1, 1), W = 300, H = 100;
    TURNS.turns.forEach(function (t) { controls.forEach(function (c) { most = Math.max(most, hexesAt(t, c)); }); });
    var svg = "<svg class=\"chart\" viewBox=\"0 0 " + W + " " + H + "\" preserveAspectRatio=\"none\" " +
      "aria-hidden=\"true\" focusable=\"false\">";
    controls.forEach(function (c) {
      var points = TURNS.turns.map(function (t, i) {
        return ((last - i) * W / last).toFixed(1) + "," + (H - hexesAt(t, c) * (H - 2) / most - 1).toFixed(1);
      });
      svg += "<polyline class=\"line " + classOf(c) + "\" points=\"" + points.reverse().join(" ") + "\"/>";
    });
    section.insertAdjacentHTML("beforeend", svg + "</svg>");
    var scroll = document.createElement("div"), table = document.createElement("table");
    scroll.className = "scroll";
    scroll.tabIndex = 0;
    scroll.setAttribute("role", "region");
    scroll.setAttribute("aria-label", "Hexes by turn, as a table");
    table.className = "history";
    var caption = table.createCaption(), headRow = table.createTHead().insertRow(), body = table.createTBody();
    caption.className = "sr";
    caption.textContent = "Each control's hexes at each turn the page keeps, the newest first";
    var cell = function (row, kind, text, scope) {
      var c = document.createElement(kind);
      if (scope) c.scope = scope;
      c.textContent = text;
      row.appendChild(c);
      return c;
    };
    cell(headRow, "th", "Turn", "col");
    controls.forEach(function (c) {
      var th = cell(headRow, "th", "", "col"), sw = document.createElement("span");
      sw.className = "sw " + classOf(c);
      th.appendChild(sw);
      th.appendChild(document.createTextNode(classNameOf(c)));
    });
    TURNS.turns.forEach(function (t, i) {
      var row = body.insertRow();
      cell(row, "th", turnLabel(i), "row");
      controls.forEach(function (c) { cell(row, "td", String(hexesAt(t, c))); });
    });
    scroll.appendChild(table);
    section.appendChild(scroll);
  }
  // A new folding section of the side panel, folded, right after the
  // standings: its toggle written as a heading looks, and a heading of its
  // name before it (a heading inside the toggle is hidden from heading
  // navigation), for screen readers alone. fill(section) makes its content
  // as it opens, before the browser shows it (the toggle's click comes
  // before the opening; "toggle", after it, catches an opening by script),
  // and again only after the panel was marked stale.
  function panelAfterStandings(id, name, fill) {
    var section = document.createElement("details"), toggle = document.createElement("summary");
    var heading = document.createElement("h2"), standings = document.getElementById("standings");
    var panel = { section: section, stale: true, fill: function () {
      if (panel.stale) { panel.stale = false; fill(section); }
    } };
    section.id = id;
    toggle.className = "h2";
    toggle.textContent = name;
    toggle.addEventListener("click", function () { if (!section.open) panel.fill(); });
    section.addEventListener("toggle", function () { if (section.open) panel.fill(); });
    section.appendChild(toggle);
    heading.className = "sr";
    heading.textContent = name;
    standings.parentNode.insertBefore(section, standings.nextSibling);
    standings.parentNode.insertBefore(heading, section);
    return panel;
  }
  // Shows turn i: the map drawn at it, the chosen hex described at it, the
  // link naming it; announce: said to a screen reader.
  function showTurn(i, announce) {
    var words = setTurn(i);
    draw(box());
    if (chosen) select(chosen[0], chosen[1]);
    keepInAddress();
    if (announce) say(turnName.textContent + ". " + words);
  }
  // Turn i as the map's kinds, the summary, the label, the turn buttons and
  // the standings hold it (the page's opening draws the map once, after);
  // the summary's words.
  function setTurn(i) {
    shown = i;
    shownState = i ? stateAt(i) : null;
    if (i === 0) kinds.set(kindsNow);
    else {
      for (var p = 0; p < PLACES; p++) {
        var n = 3 * p, control = shownState[n] ? TURNS.lists[0][shownState[n] - 1] : null, k = -1;
        if (control !== null) {
          var c = classOf(control);
          for (var j = 0; j < M.k.length; j++) if (M.k[j][0] === c) k = j;
        }
        kinds[p] = k < 0 ? -1 : k * 4 + (showsMarker(TURNS.lists[1][shownState[n + 1] - 1]) ? 2 : 0) +
          (showsMarker(TURNS.lists[2][shownState[n + 2] - 1]) ? 1 : 0);
      }
    }
    if (painter) new Int8Array(painter.memory.buffer, kindsAt, PLACES).set(kinds);
    var words = changesTo(i);
    summary.textContent = words;
    turnName.textContent = turnLabel(i);
    // A button that becomes disabled would leave the keyboard's focus on
    // the page's body: it goes to the other one.
    var earlier = document.getElementById("earlier"), later = document.getElementById("later");
    var focused = document.activeElement;
    earlier.disabled = i + 1 >= TURNS.turns.length;
    later.disabled = i === 0;
    if (focused === earlier && earlier.disabled) later.focus();
    else if (focused === later && later.disabled) earlier.focus();
    showStandings(i);
    return words;
  }
  // When the page was drawn, in the player's own time.
  var drawnAt = document.getElementById("drawnat");
  drawnAt.textContent = when(Number(drawnAt.getAttribute("data-t"))) + " (your time)";
  if (TURNS && TURNS.turns.length > 1) {
    showHistory();
    showChangeList();
    document.getElementById("turnbar").hidden = false;
    summary.hidden = false;
    document.getElementById("earlier").addEventListener("click", function () { showTurn(shown + 1, true); });
    document.getElementById("later").addEventListener("click", function () { showTurn(shown - 1, true); });
    var changesButton = document.getElementById("changes");
    changesButton.hidden = false;
    changesButton.addEventListener("click", function () {
      changesShown = !changesShown;
      changesButton.setAttribute("aria-pressed", String(changesShown));
      draw(box());
    });
    setTurn(0);
  }
