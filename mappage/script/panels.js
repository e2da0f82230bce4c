  // The map page's script, part "panels": the Hex panel: choosing a hex and
  // going to one. The parts in mappage/script/ are joined into one script
  // inside one function, in the order that CMakeLists.txt gives
  // (cmake/join_script.cmake), and share its names.

  function put(list, name, text) {
    var dt = document.createElement("dt"), dd = document.createElement("dd");
    dt.textContent = name; dd.textContent = text; list.appendChild(dt); list.appendChild(dd);
  }
  // No hex chosen: no outline, no row, and words in the Hex panel.
  function unchoose(words) {
    chosen = null;
    keepInAddress();
    sel.setAttribute("visibility", "hidden");
    halo.setAttribute("visibility", "hidden");
    row.textContent = "";
    about.textContent = "";
    note.textContent = words;
  }
  function select(x, y) {
    var i = placeOf(x, y);
    row.textContent = "";
    if (i < 0) {
      unchoose("No hex at X " + x + ", Y " + y + ".");
      say(note.textContent);
      return false;
    }
    chosen = [x, y];
    keepInAddress();
    var p = centre(x, y), f = fields(i);
    [halo, sel].forEach(function (outline) {
      outline.setAttribute("x", p[0]); outline.setAttribute("y", p[1]);
      outline.setAttribute("visibility", "visible");
    });
    note.textContent = "Hex at X " + x + ", Y " + y + ":";
    // What a player reads first, with the admin's names, then every column
    // as the webmap holds it.
    var at = function (name) { return value(f[M.n.indexOf(name)] || ""); };
    var named = function (kind, column, v) {
      var n = nameOf(kind, v);
      return n ? n + " (" + column + " " + v + ")" : column + " " + v;
    };
    // At an earlier turn, the owner, planet and starbase the turns kept for
    // it (the map shows that turn's colours); terrain and points are kept
    // for the newest turn only, and say so.
    var then = shown > 0 ? turnHex(shown, i) : undefined;
    var control = then ? then[0] : at("PoliticalControl"), kind = then ? then[1] : at("PlanetType");
    var base = then ? then[2] : at("StarbaseType"), terrain = at("TerrainType");
    about.textContent = "";
    put(about, "Owner", then === null ? "no hex at the turn shown" : classNameOf(control) +
      (nameOf("c", control) ? " (PoliticalControl " + control + ")" : ""));
    put(about, "Terrain", named("t", "TerrainType", terrain) + ", the " + M.g[glyphs[i]] + " on the map");
    if (then !== null) {
      put(about, "Planet", showsMarker(kind) ? named("e", "PlanetType", kind) : "none");
      put(about, "Starbase", showsMarker(base) ? named("b", "StarbaseType", base) : "none");
    }
    put(about, "Points", "economic " + at("CurrentEconomicPoints") + " (base " + at("BaseEconomicPoints") +
      "), victory " + at("CurrentVictoryPoints") + " (base " + at("BaseVictoryPoints") + ")" +
      (shown > 0 ? ", at the newest turn" : ""));
    if (TURNS && TURNS.turns.length > 1) put(about, "Owners", ownersText(i));
    for (var k = 0; k < M.n.length; k++) {
      var v = value(f[k] || "");
      put(row, M.n[k], v === "" ? "NULL" : v);
    }
    if (shown > 0) {
      var dt = document.createElement("dt"), dd = document.createElement("dd");
      dt.textContent = "At the turn shown";
      dd.textContent = then ? "PoliticalControl " + then[0] + ", PlanetType " + then[1] + ", StarbaseType " + then[2]
        : "no hex";
      row.insertBefore(dd, row.firstChild); row.insertBefore(dt, dd);
    }
    say("Chosen: the hex at X " + x + ", Y " + y + ".");
    return true;
  }
  function goTo(x, y) {
    var p = centre(x, y), w = Math.min(vb.w, 30 * S * Math.max(1, vb.w / vb.h)), h = w * vb.h / vb.w;
    vb = { x: p[0] - w / 2, y: p[1] - h / 2, w: w, h: h };
    fitted = false;
    show();
    return select(x, y);
  }
