  // The map page's script, part "view": what is shown, the link's fragment,
  // fitting, zooming, panning and the rulers. The parts in mappage/script/ are
  // joined into one script inside one function, in the order that
  // CMakeLists.txt gives (cmake/join_script.cmake), and share its names.

  // The zoom shown, against the whole map in the box as it is: what a link
  // names, and what a change of the box's size keeps.
  var zoomShown = 1;
  function show() {
    var r = box(), up = top.offsetHeight, left = side.offsetWidth;
    zoomShown = wholeMapView().w / vb.w;
    svg.setAttribute("viewBox", vb.x + " " + vb.y + " " + vb.w + " " + vb.h);
    draw(r);
    rulers(r, up, left);
    keepInAddress();
  }

  // The chosen hex, the view and the highlighted empire, kept in the
  // address's fragment so that a link opens the same place:
  // "#x=41&y=87&zoom=2.5&view=40.25,86.5&c=3" is the hex chosen, the zoom
  // against the whole map (1 shows all of it), the view's centre in
  // columns and rows, and the empire (its control value) highlighted;
  // "#x=41&y=87" alone shows that hex as Go to does, "#c=3" alone the whole
  // map with empire 3 highlighted. The fragment is replaced, not added to
  // the history, a moment after the view last moved.
  var chosen = null, addressTimer = 0;
  function rounded(v) { return String(Math.round(v * 100) / 100); }
  function fragmentText() {
    var parts = chosen ? ["x=" + chosen[0], "y=" + chosen[1]] : [];
    if (!fitted) {
      var g = gridAt(vb.x + vb.w / 2, vb.y + vb.h / 2);
      parts.push("zoom=" + rounded(wholeMapView().w / vb.w), "view=" + rounded(g[0]) + "," + rounded(g[1]));
    }
    // A class that one control value has goes by that value; the class of
    // the other values names no one value, and stays out of links.
    if (highlighted !== null && valueOfClass(highlighted) !== null) parts.push("c=" + valueOfClass(highlighted));
    // An earlier turn by the time it was drawn, which stays its own as
    // turns are added (its number among them does not).
    if (shown > 0) parts.push("turn=" + TURNS.turns[shown].at);
    return parts.length ? "#" + parts.join("&") : "";
  }
  // The address as the page last wrote or read it: one that changed since
  // (a link followed, the address bar edited) waits for its hashchange to
  // be shown, and is never written over with the view it replaces.
  var addressKnown = location.hash;
  function keepInAddress() {
    clearTimeout(addressTimer);
    addressTimer = setTimeout(function () {
      if (location.hash !== addressKnown) return;
      var text = fragmentText();
      if (text !== location.hash) history.replaceState(null, "", text || location.pathname + location.search);
      addressKnown = location.hash;
    }, 200);
  }
  // Shows the place a fragment names, or the whole map with a note that
  // says why not.
  function openFragment(hash) {
    addressKnown = hash;
    var text = hash.replace(/^#/, ""), got = {}, readable = true;
    if (!text) {
      if (TURNS && shown !== 0) setTurn(0);
      highlight(keptOnThisMap());
      unchoose(FIRST_NOTE);
      fit();
      return;
    }
    text.split("&").forEach(function (pair) {
      var eq = pair.indexOf("="), key = pair.slice(0, eq), v = pair.slice(eq + 1);
      if (eq < 1 || got[key] !== undefined || ["x", "y", "zoom", "view", "c", "turn"].indexOf(key) < 0) readable = false;
      else got[key] = v;
    });
    var whole = /^-?\d{1,6}$/, number = /^-?\d{1,6}(\.\d+)?$/, view = (got.view || "").split(",");
    if ((got.x === undefined) !== (got.y === undefined) ||
        (got.x !== undefined && !(whole.test(got.x) && whole.test(got.y))) ||
        (got.zoom !== undefined && !(number.test(got.zoom) && parseFloat(got.zoom) > 0)) ||
        (got.view !== undefined && !(view.length === 2 && number.test(view[0]) && number.test(view[1]))) ||
        (got.c !== undefined && !/^\d{1,6}$/.test(got.c)) ||
        (got.turn !== undefined && !/^\d{1,12}$/.test(got.turn))) {
      readable = false;
    }
    // The turn first, so that a hex the link names is described as it was
    // then; one this page no longer keeps (or never did) is said, and the
    // newest shown.
    var turn = 0, turnUnknown = false;
    if (readable && got.turn !== undefined) {
      turn = TURNS ? TURNS.turns.map(function (t) { return String(t.at); }).indexOf(got.turn) : -1;
      turnUnknown = turn < 0;
      if (turnUnknown) turn = 0;
    }
    if (TURNS && turn !== shown) setTurn(turn);
    // An empire the map does not show is highlighted by nothing; a link
    // that names none shows the one kept on this device.
    if (got.c === undefined) highlight(keptOnThisMap());
    else {
      var linked = readable && ownClass(got.c) ? classOf(got.c) : null;
      highlight(linked && document.querySelector("[data-c=" + linked + "]") ? linked : null);
    }
    var x = parseInt(got.x, 10), y = parseInt(got.y, 10);
    if (!readable || (got.x !== undefined && placeOf(x, y) < 0)) {
      fit();
      unchoose((readable ? "The link names X " + x + ", Y " + y + ", where this map has no hex"
        : "The link's place (#" + text.slice(0, 40) + ") could not be read") + ": the whole map is shown.");
      return;
    }
    var all = wholeMapView(), w = all.w, at = [all.x + all.w / 2, all.y + all.h / 2];
    if (got.zoom !== undefined) w = all.w / parseFloat(got.zoom);
    else if (got.x !== undefined) w = Math.min(all.w, 30 * S * Math.max(1, all.w / all.h));
    w = Math.max(S * 6, Math.min(w, 4 * Math.max(WIDTH, HEIGHT, S * 6)));
    if (got.view !== undefined) at = gridPoint(parseFloat(view[0]), parseFloat(view[1]));
    else if (got.x !== undefined) at = centre(x, y);
    vb = { x: at[0] - w / 2, y: at[1] - w * all.h / all.w / 2, w: w, h: w * all.h / all.w };
    fitted = got.zoom === undefined && got.x === undefined && got.view === undefined;
    if (got.x === undefined) unchoose(FIRST_NOTE);
    show();
    if (got.x !== undefined) select(x, y);
    if (turnUnknown) {
      note.textContent = "The link's turn (drawn " + when(Number(got.turn)) + ") is not among the turns this " +
        "page keeps: the newest is shown. " + note.textContent;
    }
  }
  // The view of the whole map in the room the rulers leave free, centred
  // there.
  function wholeMapView() {
    var r = box(), w = WIDTH || 1, h = HEIGHT || 1, left = side.offsetWidth, up = top.offsetHeight;
    var s = Math.min((r.width - left) / w, (r.height - up) / h);
    if (!(s > 0)) s = Math.min(r.width / w, r.height / h) || 1;
    return { x: -left / s - ((r.width - left) / s - w) / 2, y: -up / s - ((r.height - up) / s - h) / 2,
             w: r.width / s, h: r.height / s };
  }
  function fit() {
    vb = wholeMapView();
    fitted = true;
    show();
  }
  function toMap(cx, cy, r) {
    return [vb.x + (cx - r.left) * vb.w / r.width, vb.y + (cy - r.top) * vb.h / r.height];
  }
  // The view zoomed by f around (cx, cy), and moved by (dx, dy), on the
  // screen's view rectangle r; then shown.
  function zoomBy(r, cx, cy, f) {
    var p = toMap(cx, cy, r), w = vb.w * f;
    w = Math.max(S * 6, Math.min(w, 4 * Math.max(WIDTH, HEIGHT, S * 6)));
    f = w / vb.w;
    vb = { x: p[0] - (p[0] - vb.x) * f, y: p[1] - (p[1] - vb.y) * f, w: vb.w * f, h: vb.h * f };
    fitted = false;
  }
  function panBy(r, dx, dy) {
    vb.x -= dx * vb.w / r.width; vb.y -= dy * vb.h / r.height;
    fitted = false;
  }
  function zoomAt(cx, cy, f) { zoomBy(box(), cx, cy, f); show(); }
  function zoomMiddle(f) { var r = box(); zoomAt(r.left + r.width / 2, r.top + r.height / 2, f); }
  function pan(dx, dy) { panBy(box(), dx, dy); show(); }

  // The numbers first ... last along a ruler, px apart on the screen, at
  // least 24 pixels apart, each where along() puts it (its side: "left" or
  // "top"). The ruler's spans are kept and changed, not made anew, so that
  // a step of a drag changes little of the page.
  function labels(el, first, last, px, along, side) {
    var step = 1, steps = [1, 2, 5, 10, 20, 50, 100];
    for (var i = 0; i < steps.length && steps[i] * px < 24; i++) step = steps[Math.min(i + 1, steps.length - 1)];
    var spans = el.children, k = 0;
    for (var n = Math.ceil(first / step) * step; n <= last; n += step, k++) {
      var span = spans[k] || el.appendChild(document.createElement("span")), text = String(n);
      if (span.textContent !== text) span.textContent = text;
      span.style[side] = along(n).toFixed(1) + "px";
    }
    while (spans.length > k) el.removeChild(el.lastChild);
  }
  // The column numbers sit on the map's top edge and the row numbers on its
  // left edge, or at the view's edge when the map reaches past it. The
  // column numbers lie over the row numbers, so a row's number shows only
  // where its row's centre is below them, and is nudged down, by less than
  // half a line, until it is whole.
  function rulers(r, up, left) {
    var sx = r.width / vb.w, sy = r.height / vb.h;
    var map = extent(M.x[0], M.x[1], M.y[0], M.y[1]), mapTop = (map[1] - vb.y) * sy, mapLeft = (map[0] - vb.x) * sx;
    var down = Math.max(0, Math.min(mapTop - up, r.height - up));
    var across = Math.max(0, Math.min(mapLeft - left, r.width - left));
    var below = down + up;
    // A column's number at its centres, a row's at its centre in an even
    // column.
    var a = gridAt(vb.x, vb.y + below / sy), b = gridAt(vb.x + vb.w, vb.y + vb.h);
    var pitch = [(gridPoint(1, 1)[0] - gridPoint(0, 0)[0]) * sx, (gridPoint(1, 1)[1] - gridPoint(0, 0)[1]) * sy];
    labels(top, Math.max(M.x[0], Math.ceil(a[0])), Math.min(M.x[1], Math.floor(b[0])), pitch[0],
      function (c) { return (gridPoint(c, 0)[0] - vb.x) * sx; }, "left");
    labels(side, Math.max(M.y[0], Math.ceil(a[1])), Math.min(M.y[1], Math.floor(b[1])), pitch[1],
      function (n) { return Math.max((gridPoint(0, n)[1] - vb.y) * sy, below + RULER_LINE / 2); }, "top");
    top.style.transform = "translateY(" + down.toFixed(1) + "px)";
    side.style.transform = "translateX(" + across.toFixed(1) + "px)";
  }
