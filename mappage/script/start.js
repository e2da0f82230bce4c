  // The map page's script, part "start": the page set going: following the
  // link's fragment, watching the map's box, print and narrow screens, and the
  // first drawing. The parts in mappage/script/ are joined into one script
  // inside one function, in the order that CMakeLists.txt gives
  // (cmake/join_script.cmake), and share its names.

  window.addEventListener("hashchange", function () {
    if (location.hash !== fragmentText()) openFragment(location.hash);
    else addressKnown = location.hash;
  });
  // The map's box changes size with the window, and also when what stands
  // beside or below it grows (on a phone the panel below the map grows when
  // a hex is chosen or the standings open): the canvas is drawn anew at the
  // box's size, the view's zoom and middle kept, so that it is never
  // stretched.
  var boxSize = "";
  function sizeOf(r) { return r.width + "x" + r.height; }
  function boxChanged() {
    var r = box(), size = sizeOf(r);
    if (size === boxSize) return;
    boxSize = size;
    if (fitted) { fit(); return; }
    // The zoom and the middle kept, so that a link's view means the same
    // whatever becomes of the box after it opened (on a phone the panel
    // below the map grows once the link's hex is shown).
    var cx = vb.x + vb.w / 2, cy = vb.y + vb.h / 2, w = wholeMapView().w / zoomShown;
    var h = w * r.height / Math.max(r.width, 1);
    vb = { x: cx - w / 2, y: cy - h / 2, w: w, h: h };
    show();
  }
  if (window.ResizeObserver) new ResizeObserver(boxChanged).observe(view);
  window.addEventListener("resize", boxChanged);
  // Printed: the whole map, drawn for the box the print style gives it (set
  // here, before the browser lays the pages out, so that the canvas is not
  // stretched to it), with the standings and the legend open; the view and
  // the panels as they were afterwards.
  var beforePrint = null;
  window.addEventListener("beforeprint", function () {
    var standings = document.getElementById("standings"), legend = document.getElementById("legend");
    beforePrint = { vb: vb, fitted: fitted, standings: standings.open, legend: legend.open };
    standings.open = true;
    legend.open = true;
    document.body.classList.add("printing");
    fit();
    boxSize = sizeOf(box());
  });
  window.addEventListener("afterprint", function () {
    if (!beforePrint) return;
    document.body.classList.remove("printing");
    document.getElementById("standings").open = beforePrint.standings;
    document.getElementById("legend").open = beforePrint.legend;
    vb = beforePrint.vb;
    fitted = beforePrint.fitted;
    beforePrint = null;
    boxSize = sizeOf(box());
    if (fitted) fit();
    else show();
  });
  // Where the page's style sheet stacks the legend below the map (a narrow
  // screen), the legend folds away.
  // There Go to moves into the Hex panel, so that the header leaves the map
  // most of the screen.
  if (getComputedStyle(document.querySelector("main")).flexDirection === "column") {
    document.getElementById("legend").open = false;
    document.getElementById("standings").open = false;
    var details = document.getElementById("details");
    details.insertBefore(document.getElementById("goto"), details.children[1]);
  }
  // The box as the first drawing finds it: the observer's first call then
  // draws nothing again.
  boxSize = sizeOf(box());
  highlight(keptOnThisMap());
  fit();
  if (location.hash) openFragment(location.hash);
