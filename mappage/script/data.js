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
    var one = stores.every(function (s) { return s[1].length === PLACES; });
    // Most maps use few values of each: a digit per place, read directly.
    var control = one ? stores[0][1] : numbers(stores[0]), terrain = one ? stores[1][1] : numbers(stores[1]);
    var planet = one ? stores[2][1] : numbers(stores[2]), starbase = one ? stores[3][1] : numbers(stores[3]);
    for (var p = 0; p < PLACES; p++) {
      var c = one ? digit[control.charCodeAt(p) & 127] : control[p];
      var t = one ? digit[terrain.charCodeAt(p) & 127] : terrain[p];
      var pl = one ? digit[planet.charCodeAt(p) & 127] : planet[p];
      var sb = one ? digit[starbase.charCodeAt(p) & 127] : starbase[p];
      kinds[p] = M.p === "" || M.p.charCodeAt(p) === 49 ? M.c[c] * 4 + M.e[pl] * 2 + M.b[sb] : -1;
      glyphs[p] = M.t[t];
    }
  })();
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
