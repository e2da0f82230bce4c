  // The map page's script, part "data": the page's elements, the hexes decoded
  // from the page's data (M), and the admin's names. The parts in
  // mappage/script/ are joined into one script inside one function, in the
  // order that CMakeLists.txt gives (cmake/join_script.cmake), and share its
  // names.

  // The map is drawn on a canvas, redrawn on every zoom and pan, from the
  // hexes in view only. A few hundred of them the canvas draws itself, a
  // path per class and a call per number. More (a large map, zoomed out)
  // are painted pixel by pixel into an image by the painter, a WebAssembly
  // module the page carries: each hex a stamp, its hexagon's coverage
  // (drawn once per zoom on a small canvas, at a quarter-pixel's choice of
  // offsets while hexes are small) filled with its control's colour, then
  // the markers and numbers as stamps too; a path through thousands of
  // hexes, or a call on the canvas for each, costs many times more, and
  // the same loops in this script run slowly until the engine has made
  // them fast. The SVG over the canvas holds the selection
  // outline, and its viewBox is the view: a point of the drawing and a
  // point of the screen map onto each other by scale and shift alone. The
  // hex under a point is the one whose centre is nearest (the pixel-to-hex
  // rule for hexagons), found among the columns and rows around the
  // point's estimate.
  var svg = document.getElementById("map"), view = document.getElementById("view");
  var canvas = document.getElementById("hexes"), ctx = canvas.getContext("2d");
  var top = document.getElementById("top"), side = document.getElementById("left");
  // The height of a ruler's number, in CSS pixels: the style sheet gives
  // .ruler its line-height in pixels.
  var RULER_LINE = parseFloat(getComputedStyle(side).lineHeight);
  var at = document.getElementById("at"), row = document.getElementById("row");
  var note = document.getElementById("note"), sel = document.getElementById("sel");
  var halo = document.getElementById("halo");
  var about = document.getElementById("about");
  // What a screen reader is told, once, when a hex is chosen or a link
  // copied: the pointer's coordinates in #at are shown, never announced.
  var said = document.getElementById("said");
  function say(words) { said.textContent = words; }
  // What the Hex panel says while no hex is chosen, as the page opens.
  var FIRST_NOTE = note.textContent;
  var ACROSS = M.x[1] - M.x[0] + 1;
  var PLACES = ACROSS * (M.y[1] - M.y[0] + 1);
  // The data holds the hexes per place of the map's box, row after row: a
  // place's number counts them from 0. Per value of a short row (a row as
  // the tool writes it), M.v has the texts it takes and each place's number
  // among them, in digits of 62, or null for X and Y, which the place says.
  var DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  var digit = new Int8Array(128);
  for (var d = 0; d < DIGITS.length; d++) digit[DIGITS.charCodeAt(d)] = d;
  // A place's number in a store, and every place's.
  function numberAt(store, p) {
    var digits = store[1], width = digits.length / PLACES, n = 0;
    for (var k = 0; k < width; k++) n = n * 62 + digit[digits.charCodeAt(p * width + k) & 127];
    return n;
  }
  function numbers(store) {
    var out = new Int32Array(PLACES), digits = store[1];
    if (digits.length === PLACES) {
      for (var p = 0; p < PLACES; p++) out[p] = digit[digits.charCodeAt(p) & 127];
    } else if (digits) {
      for (p = 0; p < PLACES; p++) out[p] = numberAt(store, p);
    }
    return out;
  }
  function storeOf(name) { return M.v[M.r[M.n.indexOf(name)]]; }
  // The painter (mappage/map_painter.c, which the page carries in base 64
  // as PAINTER), or null where the browser cannot run it (an old browser, or
  // a web server's policy that forbids it): then the canvas draws every view
  // itself, and this script decodes the places below alone.
  var painter = (function () {
    try {
      var text = atob(PAINTER), bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      return new WebAssembly.Instance(new WebAssembly.Module(bytes), {}).exports;
    } catch (e) {
      return null;
    }
  })();
  // Per place: the hex's kind (its class's place in M.k times 4, plus 2 for
  // a planet and 1 for a starbase), or -1 where no hex is; and its glyph's
  // place in M.g. The map's one way to the pixels: the stores above keep
  // the page small; these two bytes a place, decoded once as the page
  // opens, are all that drawing reads, here and in the painter, which is
  // given a copy of them once (it reads only its own memory, and a view
  // of that memory is lost each time the memory grows).
  var kinds = new Int8Array(PLACES), glyphs = new Int8Array(PLACES);
  (function () {
    var stores = ["PoliticalControl", "TerrainType", "PlanetType", "StarbaseType"].map(storeOf);
    if (stores.every(function (s) { return s[1].length === PLACES; })) {
      // Most maps use few values of each: a digit per place. What a digit
      // adds to a place's kind, by its character: at 0 the class's times
      // 4, at 128 2 for a planet that shows, at 256 1 for a starbase that
      // shows; at 384 the terrain's glyph.
      var rules = new Int8Array(4 * 128);
      [[M.c, 4], [M.e, 2], [M.b, 1], [M.t, 1]].forEach(function (rule, n) {
        rule[0].forEach(function (v, d) { rules[128 * n + DIGITS.charCodeAt(d)] = v * rule[1]; });
      });
      var texts = [stores[0][1], stores[1][1], stores[2][1], stores[3][1], M.p];
      if (painter && decodeInPainter(texts, rules)) return;
      var control = texts[0], terrain = texts[1], planet = texts[2], starbase = texts[3];
      for (var p = 0; p < PLACES; p++) {
        kinds[p] = M.p === "" || M.p.charCodeAt(p) === 49 ? rules[control.charCodeAt(p) & 127] +
          rules[128 + (planet.charCodeAt(p) & 127)] + rules[256 + (starbase.charCodeAt(p) & 127)] : -1;
        glyphs[p] = rules[384 + (terrain.charCodeAt(p) & 127)];
      }
      return;
    }
    // Values of more than one digit: PoliticalControl, TerrainType,
    // PlanetType and StarbaseType's numbers, read place by place.
    var n = stores.map(numbers);
    for (p = 0; p < PLACES; p++) {
      kinds[p] = M.p === "" || M.p.charCodeAt(p) === 49 ? M.c[n[0][p]] * 4 + M.e[n[2][p]] * 2 + M.b[n[3][p]] : -1;
      glyphs[p] = M.t[n[1][p]];
    }
  })();
  // The same loop as above, run by the painter: run once, the script's
  // loop ran slowly for the first few thousand places and then made the
  // browser stop to make it fast (some 4 ms of a 127 x 127 map's opening
  // in Chromium, against a fraction of a millisecond here). texts: the
  // stores' digits and M.p; false where the painter's memory cannot hold
  // them or a text is not a character a place, and the script decodes them
  // itself.
  function decodeInPainter(texts, rules) {
    var mark = painter.reserve(0), done = false;
    try {
      var encoder = new TextEncoder();
      // A text's characters as bytes in the painter's memory: where they
      // are, 0 for no text (M.p where every place holds a hex). Each is a
      // character a place, as the page's writer makes them; any other text
      // is left to the script.
      var at = texts.map(function (text) {
        if (!text) return 0;
        var to = painter.reserve(PLACES), put = to && encoder.encodeInto(text,
          new Uint8Array(painter.memory.buffer, to, PLACES));
        if (!put || put.read !== text.length || put.written !== PLACES) throw new RangeError("not a digit a place");
        return to;
      });
      var rulesAt = painter.reserve(rules.length), placesAt = painter.reserve(2 * PLACES);
      if (rulesAt && placesAt && at[0] && at[1] && at[2] && at[3]) {
        new Int8Array(painter.memory.buffer, rulesAt, rules.length).set(rules);
        painter.decodePlaces(PLACES, at[0], at[1], at[2], at[3], at[4], rulesAt, placesAt, placesAt + PLACES);
        kinds.set(new Int8Array(painter.memory.buffer, placesAt, PLACES));
        glyphs.set(new Int8Array(painter.memory.buffer, placesAt + PLACES, PLACES));
        done = true;
      }
    } catch (e) {
      // done stays false: the script decodes the places itself.
    }
    painter.release(mark);
    return done;
  }
  function placeOf(x, y) {
    var p = (y - M.y[0]) * ACROSS + x - M.x[0];
    return x < M.x[0] || x > M.x[1] || y < M.y[0] || y > M.y[1] || kinds[p] < 0 ? -1 : p;
  }
  // The rows not as the tool writes them, whole, by place: read on the
  // first look at one.
  var whole = null;
  // The row at a place, every column: M.r says, per column, which value of
  // a short row it takes, or the text it holds.
  function fields(p) {
    if (!whole) {
      whole = {};
      M.d.split(";").forEach(function (text) {
        var comma = text.indexOf(",");
        if (comma > 0) whole[text.slice(0, comma)] = text.slice(comma + 1);
      });
    }
    if (whole[p] !== undefined) return whole[p].split(",");
    var values = M.v.map(function (store, k) {
      if (store) return store[0][numberAt(store, p)];
      return String(k === M.r[M.n.indexOf("X")] ? M.x[0] + p % ACROSS : M.y[0] + Math.floor(p / ACROSS));
    });
    var id = M.r[M.n.indexOf("ID")];
    if (values[id] === "") values[id] = String(p);
    return M.r.map(function (v) { return typeof v === "number" ? values[v] : v; });
  }
  document.body.className += " scripted";
  function value(v) {
    if (v.indexOf("%") < 0) return v;
    try { return decodeURIComponent(v); } catch (e) { return v; }
  }
  // The name the admin gave a value of a kind (c: PoliticalControl, t:
  // TerrainType, e: PlanetType, b: StarbaseType), or "".
  function nameOf(kind, v) {
    var named = M.m[kind], key = Object.keys(named).filter(function (k) { return value(k) === v; })[0];
    return key === undefined ? "" : value(named[key]);
  }
  // How a value looks, by the rules the page's data gives (M.o, from the
  // same table as the legend): a PoliticalControl text's class and name,
  // and the PlanetType or StarbaseType text that shows no marker.
  function ownClass(control) {
    for (var i = 0; i < M.o[0].length; i++) if (M.o[0][i][0] === control) return M.o[0][i];
    return null;
  }
  function classOf(control) {
    var own = ownClass(control);
    return own ? own[1] : M.o[1][0];
  }
  function classNameOf(control) {
    var named = nameOf("c", control), own = ownClass(control);
    return named || (own ? own[2] : M.o[1][1] + " " + control);
  }
  // The text of a class that one text has, or null (the class of every
  // other text).
  function valueOfClass(c) {
    for (var i = 0; i < M.o[0].length; i++) if (M.o[0][i][1] === c) return M.o[0][i][0];
    return null;
  }
  function showsMarker(text) { return text !== M.o[2]; }
  var NO_CONTROL = M.o[3];
