  // The map page's script, part "input": pointer, wheel and keys, the buttons,
  // copying the link, and the class buttons of the legend and the standings.
  // The parts in mappage/script/ are joined into one script inside one
  // function, in the order that CMakeLists.txt gives
  // (cmake/join_script.cmake), and share its names.

  var down = {}, start = null, moved = false;
  function count() { return Object.keys(down).length; }
  view.addEventListener("pointerdown", function (e) {
    view.setPointerCapture(e.pointerId);
    down[e.pointerId] = [e.clientX, e.clientY];
    if (count() === 1) { start = [e.clientX, e.clientY]; moved = false; } else moved = true;
  });
  view.addEventListener("pointermove", function (e) {
    var r = box(), m = toMap(e.clientX, e.clientY, r), h = hexAt(m[0], m[1]);
    if (e.pointerId in down) {
      var ids = Object.keys(down), was = down[e.pointerId];
      if (ids.length === 1) {
        if (Math.abs(e.clientX - start[0]) + Math.abs(e.clientY - start[1]) > 4) moved = true;
        if (moved) pan(e.clientX - was[0], e.clientY - was[1]);
        down[e.pointerId] = [e.clientX, e.clientY];
      } else if (ids.length === 2) {
        var a = down[ids[0]], b = down[ids[1]];
        var d0 = Math.hypot(a[0] - b[0], a[1] - b[1]), m0 = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
        down[e.pointerId] = [e.clientX, e.clientY];
        a = down[ids[0]]; b = down[ids[1]];
        var d1 = Math.hypot(a[0] - b[0], a[1] - b[1]), m1 = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
        panBy(r, m1[0] - m0[0], m1[1] - m0[1]);
        if (d0 > 0 && d1 > 0) zoomBy(r, m1[0], m1[1], d0 / d1);
        show();
      }
    }
    // Last, as it changes the page.
    at.textContent = h ? "X " + h[0] + ", Y " + h[1] : "";
  });
  // A finger cannot aim at a hex a few pixels across (a big map seen
  // whole on a phone): a tap there first zooms in where it landed, to
  // hexes a finger can tell apart, and the next tap chooses.
  var AIMED_HEX_PX = 14, ZOOMED_HEX_PX = 36;
  function up(e) {
    if (!(e.pointerId in down)) return;
    if (count() === 1 && !moved) {
      var r = box(), hexPx = 2 * S * r.width / vb.w;
      if (e.pointerType === "touch" && hexPx < AIMED_HEX_PX) {
        zoomAt(e.clientX, e.clientY, hexPx / ZOOMED_HEX_PX);
        say("Zoomed in where you tapped: tap the hex to choose it.");
      } else {
        var m = toMap(e.clientX, e.clientY, r), h = hexAt(m[0], m[1]);
        if (h) select(h[0], h[1]);
      }
    }
    delete down[e.pointerId];
  }
  view.addEventListener("pointerup", up);
  view.addEventListener("pointercancel", function (e) { delete down[e.pointerId]; });
  view.addEventListener("wheel", function (e) {
    e.preventDefault();
    zoomAt(e.clientX, e.clientY, Math.exp(Math.max(-1, Math.min(1, e.deltaY * 0.002))));
  }, { passive: false });
  view.addEventListener("keydown", function (e) {
    var r = box(), k = e.key;
    if (k === "+" || k === "=") zoomMiddle(0.8);
    else if (k === "-") zoomMiddle(1.25);
    else if (k === "ArrowLeft") pan(r.width / 8, 0);
    else if (k === "ArrowRight") pan(-r.width / 8, 0);
    else if (k === "ArrowUp") pan(0, r.height / 8);
    else if (k === "ArrowDown") pan(0, -r.height / 8);
    else if (k === "Enter" || k === " ") chooseMiddle();
    else if (k === "Escape" && chosen) { unchoose(FIRST_NOTE); say("No hex chosen."); }
    else return;
    e.preventDefault();
  });
  // The keyboard's way to choose: the hex in the middle of the view (the
  // arrows move the map under it).
  function chooseMiddle() {
    var h = hexAt(vb.x + vb.w / 2, vb.y + vb.h / 2);
    if (h) select(h[0], h[1]);
    else say("No hex in the middle of the view: move the map with the arrow keys.");
  }
  document.getElementById("zin").addEventListener("click", function () { zoomMiddle(0.8); });
  document.getElementById("zout").addEventListener("click", function () { zoomMiddle(1.25); });
  document.getElementById("fit").addEventListener("click", fit);
  // The link to what the page shows now: the hex, the view and the empire.
  // The clipboard of a page on http:// (no secure context) is reached the
  // older way, through a selected text.
  var copy = document.getElementById("copy");
  copy.addEventListener("click", function () {
    var link = location.href.replace(/#.*$/, "") + fragmentText();
    function copied() { say("Link copied."); copy.textContent = "Copied"; setTimeout(function () { copy.textContent = "Copy link"; }, 2000); }
    function byHand() {
      var t = document.createElement("textarea");
      t.value = link; t.setAttribute("readonly", ""); t.style.position = "fixed"; t.style.opacity = "0";
      document.body.appendChild(t); t.select();
      var done = false;
      try { done = document.execCommand("copy"); } catch (e) { done = false; }
      document.body.removeChild(t);
      if (done) copied(); else { say("The link could not be copied: " + link); note.textContent = "Copy this link: " + link; }
    }
    if (navigator.clipboard && window.isSecureContext) navigator.clipboard.writeText(link).then(copied, byHand);
    else byHand();
  });
  document.getElementById("goto").addEventListener("submit", function (e) {
    e.preventDefault();
    var x = parseInt(document.getElementById("gx").value, 10);
    var y = parseInt(document.getElementById("gy").value, 10);
    if (isNaN(x) || isNaN(y)) {
      note.textContent = "Give X and Y as whole numbers.";
      say(note.textContent);
      return;
    }
    goTo(x, y);
  });
  // An entry of the legend, or a row of the standings, highlights its
  // class's hexes; chosen again, it shows them all. A tap anywhere on a row
  // of the standings is one on its button.
  function wireClassButtons(root) {
    Array.prototype.forEach.call(root.querySelectorAll("[data-c]"), function (b) {
      b.addEventListener("click", function (e) {
        e.stopPropagation();
        var c = b.getAttribute("data-c");
        highlight(highlighted === c ? null : c);
        keepEmpire(highlighted);
        draw(box());
        keepInAddress();
      });
    });
    Array.prototype.forEach.call(root.querySelectorAll("table.standings tbody tr"), function (tr) {
      tr.addEventListener("click", function () { tr.querySelector("button").click(); });
    });
  }
  wireClassButtons(document);
