  // The map page's script, part "painting": the colours, the stamps, and
  // drawing the hexes in view with canvas paths or the painter. The parts in
  // mappage/script/ are joined into one script inside one function, in the
  // order that CMakeLists.txt gives (cmake/join_script.cmake), and share its
  // names.

  // Pixels as the image holds them, one 32-bit word each: red in the low
  // byte, then green, blue and alpha (the byte order of every machine a
  // browser runs on). Signed, so that the script's engine keeps them as
  // small integers.
  function rgb(r, g, b) { return 255 << 24 | b << 16 | g << 8 | r; }
  // A colour and, faded by the legend, a fifth of it over white.
  function shades(hex) {
    var c = [1, 3, 5].map(function (i) { return parseInt(hex.substr(i, 2), 16); });
    var f = c.map(function (v) { return Math.round(0.2 * v + 0.8 * 255); });
    return [rgb(c[0], c[1], c[2]), rgb(f[0], f[1], f[2])];
  }
  var WHITE = rgb(255, 255, 255);
  // Per class: [colour, faded], or for the hatched class (any control value
  // that is no empire and not 15, never to look like a hole in the map) its
  // stripes' [dark, light, faded dark, faded light].
  var fills = M.k.map(function (k) {
    if (k[1]) return shades(k[1]);
    var dark = shades("#444444");
    return [dark[0], WHITE, dark[1], WHITE];
  });
  // The painter (made with the places, above), given the map and the
  // classes' colours; or null where the browser cannot run it, and then the
  // canvas draws every view itself.
  // In its memory it keeps the classes faded in a frame (at fadedAt), the
  // places of the columns and rows in view (at columnsAt, room for MOST
  // of each, three tables), and from layoutAt on the image and the stamps
  // of the current layout.
  var fadedAt = 0, columnsAt = 0, layoutAt = 0, kindsAt = 0;
  var MOST = Math.max(ACROSS, M.y[1] - M.y[0] + 1);
  painter = (function (p) {
    try {
      var placed = p && p.reserve(2 * PLACES);
      if (!placed || !p.setMap(ACROSS, M.x[0], M.y[0], PLACES, placed, placed + PLACES) ||
          !p.setClasses(fills.length) || !(fadedAt = p.reserve(fills.length)) ||
          !(columnsAt = p.reserve(24 * MOST))) return null;
      kindsAt = placed;
      new Int8Array(p.memory.buffer, placed, PLACES).set(kinds);
      new Int8Array(p.memory.buffer, placed + PLACES, PLACES).set(glyphs);
      fills.forEach(function (f, c) {
        if (f.length === 2) p.setClass(c, 0, f[0], 0, f[1], 0);
        else p.setClass(c, 1, f[0], f[1], f[2], f[3]);
      });
      layoutAt = p.reserve(0);
      return p;
    } catch (e) {
      return null;
    }
  })(painter);

  // The shapes of a hex at (cx, cy), in the drawing's units, as path text,
  // and how each is drawn on a context g: the hexagon a little smaller than
  // its place (the white between hexes is the page's own); the planet, a
  // white circle, above the centre on the left and the starbase, a black
  // square, on the right; the terrain number below the centre, so that the
  // centre shows the colour.
  var SIZE = S - 0.5, EDGE = SIZE * Math.sqrt(3) / 2, MARK = S * 0.42;
  var HEXAGON = "l" + -SIZE / 2 + " " + EDGE + "h" + -SIZE + "l" + -SIZE / 2 + " " + -EDGE +
    "l" + SIZE / 2 + " " + -EDGE + "h" + SIZE + "z";
  function hexagonPath(cx, cy) { return "M" + (cx + SIZE) + " " + cy + HEXAGON; }
  function planetPath(cx, cy) { return "M" + (cx - MARK + 3.2) + " " + (cy - MARK) + "a3.2 3.2 0 1 0 0 0.01z"; }
  function starbasePath(cx, cy) { return "M" + (cx + MARK - 3) + " " + (cy - MARK - 3) + "h6v6h-6z"; }
  function drawPlanets(g, path) {
    g.fillStyle = "#fff";
    g.fill(path);
    g.lineWidth = 0.8;
    g.strokeStyle = "#000";
    g.stroke(path);
  }
  function drawStarbases(g, path) {
    g.fillStyle = "#000";
    g.fill(path);
  }
  function numberStyle(g) {
    g.font = "bold 9px sans-serif";
    g.textAlign = "center";
    g.lineJoin = "round";
    g.lineWidth = 2;
    g.strokeStyle = "#fff";
    g.fillStyle = "#000";
  }
  function drawNumber(g, glyph, cx, cy) {
    g.strokeText(glyph, cx, cy + S * 0.62);
    g.fillText(glyph, cx, cy + S * 0.62);
  }

  // The stamps for the current zoom, on one canvas read back once: the
  // hexagon at P x P offsets a 1/P pixel apart (hexes a few pixels across
  // need the finer steps to keep the white between them even), each in a
  // square of SIDE pixels with the hex's centre at (HALF + offset, HALF +
  // offset); then the planet, the starbase and, when the numbers are drawn,
  // each glyph, for the pixel nearest the centre, each in a box just large
  // enough. A stamp's (ox, oy) is where the hex's centre pixel falls in it.
  var stampCanvas = document.createElement("canvas");
  var sctx = stampCanvas.getContext("2d", { willReadFrequently: true });
  var stampScale = -1, stampNumbers = false, P = 1, HALF = 0, SIDE = 0, stampData = null, stampWidth = 0;
  var hexStamps = [], planetStamp = null, baseStamp = null, glyphStamps = [];
  function makeStamps(k, numbers) {
    if (k === stampScale && numbers === stampNumbers) return;
    stampScale = k; stampNumbers = numbers;
    var R = S * k;
    P = R < 12 ? 4 : R < 48 ? 2 : 1;
    HALF = Math.ceil(R) + 2; SIDE = 2 * HALF;
    // Boxes in drawing units around the centre: [left, top, right, bottom].
    var cells = [], shelf = { x: 0, y: 0, h: 0 }, across = 8 * SIDE;
    function cell(box, ox, oy, paint) {
      var c = { ox: Math.ceil(-box[0] * k) + 2, oy: Math.ceil(-box[1] * k) + 2, paint: paint };
      c.w = c.ox + Math.ceil(box[2] * k) + 2; c.h = c.oy + Math.ceil(box[3] * k) + 2;
      if (shelf.x + c.w > across) { shelf.x = 0; shelf.y += shelf.h; shelf.h = 0; }
      c.x = shelf.x; c.y = shelf.y; c.fx = ox; c.fy = oy;
      shelf.x += c.w; shelf.h = Math.max(shelf.h, c.h);
      cells.push(c);
      return c;
    }
    hexStamps = []; glyphStamps = [];
    for (var j = 0; j < P; j++) {
      for (var i = 0; i < P; i++) {
        hexStamps.push(cell([-S, -S, S, S], i / P, j / P, function () {
          sctx.fillStyle = "#000";
          sctx.fill(new Path2D(hexagonPath(0, 0)));
        }));
      }
    }
    planetStamp = cell([-MARK - 4, -MARK - 4, -MARK + 4, -MARK + 4], 0, 0, function () {
      drawPlanets(sctx, new Path2D(planetPath(0, 0)));
    });
    baseStamp = cell([MARK - 3, -MARK - 3, MARK + 3, -MARK + 3], 0, 0, function () {
      drawStarbases(sctx, new Path2D(starbasePath(0, 0)));
    });
    // A glyph is one or two digits, or "?", of 9 units with a white edge
    // of 1 around it: well inside this box.
    if (numbers) {
      M.g.forEach(function (glyph) {
        glyphStamps.push(cell([-0.6 * S, 0, 0.6 * S, 0.85 * S], 0, 0, function () {
          numberStyle(sctx);
          drawNumber(sctx, glyph, 0, 0);
        }));
      });
    }
    stampCanvas.width = Math.min(across, cells.reduce(function (w, c) { return Math.max(w, c.x + c.w); }, 1));
    stampCanvas.height = shelf.y + shelf.h;
    stampWidth = stampCanvas.width;
    cells.forEach(function (c) {
      sctx.setTransform(k, 0, 0, k, c.x + c.ox + c.fx, c.y + c.oy + c.fy);
      c.paint();
    });
    stampData = sctx.getImageData(0, 0, stampCanvas.width, stampCanvas.height).data;
    hexStamps.forEach(rowsOfHexagon);
    [planetStamp, baseStamp].concat(glyphStamps).forEach(rowsOfColours);
  }
  // A hexagon stamp by rows: per row j, its whole pixels from whole[2j] up
  // to whole[2j + 1], and its partly covered ones, edges[j] up to
  // edges[j + 1] of at (their column) and cover; read from each end of the
  // row inwards, up to the first whole pixel.
  function rowsOfHexagon(c) {
    var at = [], cover = [];
    c.whole = new Int16Array(2 * SIDE); c.edges = new Int32Array(SIDE + 1);
    for (var j = 0; j < SIDE; j++) {
      var from = ((c.y + j) * stampWidth + c.x) * 4 + 3, first = 0, last = SIDE;
      while (first < SIDE && !stampData[from + 4 * first]) first++;
      var whole0 = first;
      while (whole0 < SIDE && stampData[from + 4 * whole0] < 255) whole0++;
      while (last > first && !stampData[from + 4 * (last - 1)]) last--;
      var whole1 = last;
      while (whole1 > whole0 && stampData[from + 4 * (whole1 - 1)] < 255) whole1--;
      if (whole0 >= whole1) whole0 = whole1 = last;
      c.whole[2 * j] = whole0; c.whole[2 * j + 1] = whole1;
      c.edges[j] = at.length;
      for (var i = first; i < last; i++) {
        if (i === whole0) i = whole1;
        if (i < last && stampData[from + 4 * i]) { at.push(i); cover.push(stampData[from + 4 * i]); }
      }
    }
    c.edges[SIDE] = at.length;
    c.at = new Int16Array(at); c.cover = new Uint8Array(cover);
  }
  // Any other stamp by rows: per row j, rows[j] up to rows[j + 1] of at
  // (the column of a pixel that shows), colours and cover, and the cover
  // when faded (faint).
  function rowsOfColours(c) {
    var at = [], colours = [], cover = [];
    c.rows = new Int32Array(c.h + 1);
    for (var j = 0; j < c.h; j++) {
      c.rows[j] = at.length;
      for (var i = 0; i < c.w; i++) {
        var s = ((c.y + j) * stampWidth + c.x + i) * 4;
        if (!stampData[s + 3]) continue;
        at.push(i);
        colours.push(rgb(stampData[s], stampData[s + 1], stampData[s + 2]));
        cover.push(stampData[s + 3]);
      }
    }
    c.rows[c.h] = at.length;
    c.at = new Int16Array(at); c.colours = new Int32Array(colours); c.cover = new Uint8Array(cover);
    c.faint = c.cover.map(function (a) { return Math.round(a * 0.2); });
  }

  // The legend's choice: the class whose hexes stand out, the others fade
  // with their numbers and markers.
  var highlighted = null, classButtons = document.querySelectorAll("[data-c]");
  // The empire a player chose last on this device, kept per page address,
  // so that the page opens with it highlighted after every turn. A page
  // opened from a file, or a browser that keeps nothing, simply forgets.
  var KEPT = "zelkor-webmap-empire:" + location.pathname;
  function keptEmpire() {
    try { return localStorage.getItem(KEPT); } catch (e) { return null; }
  }
  // The kept empire, when this map shows it.
  function keptOnThisMap() {
    var c = keptEmpire();
    return c !== null && /^[a-z][a-z0-9-]*$/.test(c) && document.querySelector("[data-c=" + c + "]") ? c : null;
  }
  function keepEmpire(c) {
    try {
      if (c === null) localStorage.removeItem(KEPT); else localStorage.setItem(KEPT, c);
    } catch (e) { /* nothing is kept */ }
  }
  // Highlights class c's hexes (null: none), as its buttons show.
  function highlight(c) {
    highlighted = c;
    classButtons = document.querySelectorAll("[data-c]");
    Array.prototype.forEach.call(classButtons, function (o) {
      o.setAttribute("aria-pressed", o.getAttribute("data-c") === highlighted ? "true" : "false");
    });
  }
  var vb = { x: 0, y: 0, w: WIDTH || 1, h: HEIGHT || 1 };
  // Whether the view is still the fitted whole map (nothing zoomed or
  // panned since): a new window size then fits the map anew.
  var fitted = true;
  function box() { return view.getBoundingClientRect(); }
  // Up to this many places in view (a small map, or a large one zoomed
  // in), the canvas draws the hexes itself: per class a path of its
  // hexagons and one of each marker, and a call per number. Beyond, they
  // are painted as stamps. Both draw the same picture, and each where it
  // is the faster by far (bench/page_speed_benchmark): a path through
  // thousands of hexes costs many times more (a zoom step of the whole
  // 127 x 127 map, 90 ms against the stamps' 15), and stamps hundreds of
  // pixels across, made anew on each zoom step, cost more than the few
  // paths (a few hexes filling the screen: 24 ms against 7).
  var FEW = 600;
  // The canvas's width and height in pixels; the hatch's period and the
  // width of its dark stripe, in pixels, and how far the stripes move with
  // the map.
  var W = 0, H = 0, STRIPES = 6, STRIPE = 2, stripeShift = 0;
  // Whether the canvas is still as clear as a new size leaves it: nothing
  // to clear before the stamps are put.
  var cleared = false;
  // Draws the view on the view's rectangle r, read before anything on the
  // page is changed: a read after a change makes the browser lay the page
  // out at once.
  function draw(r) {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.round(r.width * ratio), height = Math.round(r.height * ratio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width; canvas.height = height;
      cleared = true;
    }
    if (!width || !height) return;
    W = width; H = height; STRIPES = Math.round(6 * ratio); STRIPE = Math.round(2 * ratio);
    var k = width / vb.w, numbers = S * r.width / vb.w >= 9;
    stripeShift = Math.round((vb.x + vb.y) * k);
    // The columns and rows in view, and a hex beyond each edge.
    var a = gridAt(vb.x, vb.y), b = gridAt(vb.x + vb.w, vb.y + vb.h);
    var c0 = Math.max(M.x[0], Math.floor(a[0]) - 1), c1 = Math.min(M.x[1], Math.ceil(b[0]) + 1);
    var r0 = Math.max(M.y[0], Math.floor(a[1]) - 1), r1 = Math.min(M.y[1], Math.ceil(b[1]) + 1);
    var faded = M.k.map(function (c) { return highlighted !== null && c[0] !== highlighted ? 1 : 0; });
    if (!painter || (c1 - c0 + 1) * (r1 - r0 + 1) <= FEW) drawPaths(k, numbers, c0, c1, r0, r1, faded);
    else paintStamps(k, numbers, c0, c1, r0, r1, faded);
    if (highlighted !== null) outline(k, ratio, c0, c1, r0, r1);
    if (changesShown) markChanges(k, ratio, c0, c1, r0, r1);
  }
  // The Changes view: a ring inside each hex whose owner, planet or
  // starbase changed since the turn before the one shown, black on a white
  // halo (the empires' borders, when one is highlighted, lie on the sides).
  // The ring's size against the hexagon's: outside the markers and the
  // number, inside the hex's edge.
  var changesShown = false, changed = {}, RING = 0.86;
  function markChanges(k, ratio, c0, c1, r0, r1) {
    var rings = new Path2D();
    for (var x = c0; x <= c1; x++) {
      for (var y = r0; y <= r1; y++) {
        var p = (y - M.y[0]) * ACROSS + x - M.x[0];
        if (!changed[p]) continue;
        var at = centre(x, y);
        rings.addPath(new Path2D("M" + (at[0] + SIZE * RING) + " " + at[1] + "l" + -SIZE * RING / 2 + " " + EDGE * RING +
          "h" + -SIZE * RING + "l" + -SIZE * RING / 2 + " " + -EDGE * RING + "l" + SIZE * RING / 2 + " " + -EDGE * RING +
          "h" + SIZE * RING + "z"));
      }
    }
    // Thinner where the hexes are small (a big map seen whole), so that
    // the rings leave each hex's colour in sight: 2.5 px on a hex of 32 px
    // or more, never under 0.75 px.
    var line = Math.min(2.5, Math.max(0.75, 2 * S * k / ratio * 0.08));
    strokeOnHalo(rings, k, ratio, 2 * line, line);
  }
  // Strokes a path of the drawing black on a white halo, widths in CSS
  // pixels whatever the zoom: it shows on every fill.
  function strokeOnHalo(path, k, ratio, halo, line) {
    ctx.setTransform(k, 0, 0, k, -vb.x * k, -vb.y * k);
    ctx.globalAlpha = 1;
    ctx.lineJoin = "round";
    ctx.strokeStyle = "#fff";
    ctx.lineWidth = halo * ratio / k;
    ctx.stroke(path);
    ctx.strokeStyle = "#000";
    ctx.lineWidth = line * ratio / k;
    ctx.stroke(path);
    cleared = false;
  }
  // The highlighted class's borders: each side of its hexes that no hex of
  // the class shares, black on a white halo, so that the highlight shows
  // whatever the class's colour (a pale one hardly differs from the faded
  // others). A flat-topped hex's sides from its right corner on, each with
  // the neighbour beyond it: odd columns sit half a row lower.
  var SIDES = [[1, 0], [0.5, 0.5], [-0.5, 0.5], [-1, 0], [-0.5, -0.5], [0.5, -0.5]];
  function neighbour(x, y, side) {
    var odd = x & 1;
    switch (side) {
      case 0: return [x + 1, y + odd];
      case 1: return [x, y + 1];
      case 2: return [x - 1, y + odd];
      case 3: return [x - 1, y - 1 + odd];
      case 4: return [x, y - 1];
      default: return [x + 1, y - 1 + odd];
    }
  }
  function outline(k, ratio, c0, c1, r0, r1) {
    var index = -1;
    for (var i = 0; i < M.k.length; i++) if (M.k[i][0] === highlighted) index = i;
    if (index < 0) return;
    var path = [];
    for (var x = c0; x <= c1; x++) {
      for (var y = r0; y <= r1; y++) {
        var p = placeOf(x, y);
        if (p < 0 || kinds[p] >> 2 !== index) continue;
        var at = centre(x, y);
        for (var side = 0; side < 6; side++) {
          var n = neighbour(x, y, side), q = placeOf(n[0], n[1]);
          if (q >= 0 && kinds[q] >> 2 === index) continue;
          var a = SIDES[side], b = SIDES[(side + 1) % 6];
          path.push("M" + (at[0] + a[0] * S) + " " + (at[1] + a[1] * R3) +
                    "L" + (at[0] + b[0] * S) + " " + (at[1] + b[1] * R3));
        }
      }
    }
    strokeOnHalo(new Path2D(path.join("")), k, ratio, 4.5, 2);
  }
  // The hatch as the canvas fills it: the stamps' stripes, in the image's
  // pixels, whatever the drawing's scale k.
  var hatchTile = document.createElement("canvas");
  function hatch(k, dark) {
    hatchTile.width = hatchTile.height = STRIPES;
    var t = hatchTile.getContext("2d"), tile = t.createImageData(STRIPES, STRIPES);
    var tilePixels = new Int32Array(tile.data.buffer);
    for (var y = 0; y < STRIPES; y++) {
      for (var x = 0; x < STRIPES; x++) tilePixels[y * STRIPES + x] = (x + y) % STRIPES < STRIPE ? dark : WHITE;
    }
    t.putImageData(tile, 0, 0);
    var pattern = ctx.createPattern(hatchTile, "repeat");
    pattern.setTransform(new DOMMatrix([1 / k, 0, 0, 1 / k, (vb.x * k - stripeShift) / k, vb.y]));
    return pattern;
  }
  function drawPaths(k, numbers, c0, c1, r0, r1, faded) {
    var paths = M.k.map(function () { return { hexagons: [], planets: [], starbases: [] }; }), shown = [];
    for (var x = c0; x <= c1; x++) {
      for (var y = r0; y <= r1; y++) {
        var place = (y - M.y[0]) * ACROSS + x - M.x[0], kind = kinds[place];
        if (!(kind >= 0)) continue;
        var p = paths[kind >> 2], at = centre(x, y), cx = at[0], cy = at[1];
        p.hexagons.push(hexagonPath(cx, cy));
        // The markers and numbers from the pixel nearest the centre, as the
        // stamps are.
        cx = Math.round((cx - vb.x) * k) / k + vb.x; cy = Math.round((cy - vb.y) * k) / k + vb.y;
        if (kind & 2) p.planets.push(planetPath(cx, cy));
        if (kind & 1) p.starbases.push(starbasePath(cx, cy));
        if (numbers) shown.push([cx, cy, place, kind >> 2]);
      }
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = "#fff";
    ctx.fillRect(0, 0, W, H);
    cleared = false;
    ctx.setTransform(k, 0, 0, k, -vb.x * k, -vb.y * k);
    paths.forEach(function (p, c) {
      ctx.globalAlpha = faded[c] ? 0.2 : 1;
      ctx.fillStyle = M.k[c][1] || hatch(k, fills[c][0]);
      ctx.fill(new Path2D(p.hexagons.join("")));
    });
    paths.forEach(function (p, c) {
      ctx.globalAlpha = faded[c] ? 0.2 : 1;
      drawPlanets(ctx, new Path2D(p.planets.join("")));
      drawStarbases(ctx, new Path2D(p.starbases.join("")));
    });
    numberStyle(ctx);
    shown.forEach(function (h) {
      ctx.globalAlpha = faded[h[3]] ? 0.2 : 1;
      drawNumber(ctx, M.g[glyphs[h[2]]], h[0], h[1]);
    });
    ctx.globalAlpha = 1;
  }

  // The stamps are painted by the painter, BAND rows of the canvas at a
  // time into one image, each band put on the canvas before the next is
  // painted in the same memory: a few hundred kilobytes in use, where an
  // image the size of the canvas needs megabytes that the system must
  // first hand out. The image and the stamps are laid out in the painter's
  // memory anew for a new canvas width or new stamps.
  var BAND = 128, image = null, laidOut = null;
  // Lays the image and the stamps out in the painter's memory; false when
  // the memory cannot grow to hold them.
  function layOut() {
    var room = true;
    // A typed array copied into the painter's memory: where it is.
    function copy(array) {
      var at = painter.reserve(array.byteLength);
      if (at) new Uint8Array(painter.memory.buffer, at, array.byteLength).set(new Uint8Array(array.buffer, array.byteOffset, array.byteLength));
      else room = false;
      return at;
    }
    painter.release(layoutAt);
    var at = painter.reserve(W * BAND * 4);
    hexStamps.forEach(function (c, n) {
      painter.hexagonStamp(n, copy(c.whole), copy(c.edges), copy(c.at), copy(c.cover));
    });
    [planetStamp, baseStamp].concat(glyphStamps).forEach(function (c, n) {
      painter.colourStamp(n, c.ox, c.oy, c.w, c.h, copy(c.rows), copy(c.at), copy(c.colours),
                          copy(c.cover), copy(c.faint));
    });
    painter.setStamps(P, HALF, SIDE);
    if (!at || !room) return false;
    image = new ImageData(new Uint8ClampedArray(painter.memory.buffer, at, W * BAND * 4), W, BAND);
    laidOut = { width: W, stamps: hexStamps };
    return true;
  }
  function paintStamps(k, numbers, c0, c1, r0, r1, faded) {
    makeStamps(k, numbers);
    if ((!laidOut || laidOut.width !== W || laidOut.stamps !== hexStamps) && !layOut()) {
      painter = null;
      drawPaths(k, numbers, c0, c1, r0, r1, faded);
      return;
    }
    new Uint8Array(painter.memory.buffer, fadedAt, faded.length).set(faded);
    // Only the part of the canvas the hexes in view cover is painted; the
    // rest is left clear.
    var e = extent(c0, c1, r0, r1);
    var x0 = Math.max(0, Math.floor((e[0] - vb.x) * k) - 2), x1 = Math.min(W, Math.ceil((e[2] - vb.x) * k) + 2);
    var y0 = Math.max(0, Math.floor((e[1] - vb.y) * k) - 2), y1 = Math.min(H, Math.ceil((e[3] - vb.y) * k) + 2);
    // Where the hexes in view lie on the canvas, for the painter: per
    // column its centres' x and its row r0's centre's y, per row how far
    // its centre lies below row r0's (the same in every column).
    var columnX = new Float64Array(painter.memory.buffer, columnsAt, c1 - c0 + 1);
    var columnY = new Float64Array(painter.memory.buffer, columnsAt + 8 * MOST, c1 - c0 + 1);
    var rowY = new Float64Array(painter.memory.buffer, columnsAt + 16 * MOST, r1 - r0 + 1);
    for (var x = c0; x <= c1; x++) {
      var p = centre(x, r0);
      columnX[x - c0] = (p[0] - vb.x) * k;
      columnY[x - c0] = (p[1] - vb.y) * k;
    }
    var first = centre(c0, r0)[1];
    for (var r = r0; r <= r1; r++) rowY[r - r0] = (centre(c0, r)[1] - first) * k;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (!cleared) ctx.clearRect(0, 0, W, H);
    cleared = false;
    for (var y = y0; y < y1; y += BAND) {
      var rows = Math.min(BAND, y1 - y);
      painter.paintBand(image.data.byteOffset, W, rows, y, x0, x1, c0, c1, r0, r1, columnsAt,
                        columnsAt + 8 * MOST, columnsAt + 16 * MOST, numbers ? 1 : 0, fadedAt, STRIPES, STRIPE,
                        stripeShift);
      ctx.putImageData(image, 0, y, x0, 0, x1 - x0, rows);
    }
  }
