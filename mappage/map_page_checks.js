// What the Chromium and the Firefox tests of the map page share
// (map_page_browser_test.js, map_page_firefox_test.js): where a hex is
// drawn, and the checks both make.
"use strict";

// Where hex (x, y) of a known map from (0, 0) is drawn: the middle of its
// hexagon on the screen, and the hexagon's width. Worked out by hand:
// flat-topped hexagons 32 across (16 from centre to corner) in columns 24
// apart, rows 27.7128 apart (16 sqrt(3)), odd columns half a row lower;
// hex (0, 0) half a hex and a margin of 4 from the drawing's corner, at
// (20, 17.8564); the SVG over the canvas maps the drawing onto the screen.
const DRAWN = (x, y) => {
  const svg = document.getElementById("map"), ctm = svg.getScreenCTM(), p = svg.createSVGPoint();
  p.x = 20 + 24 * x;
  p.y = 17.8564 + 27.7128 * (y + (x & 1) / 2);
  const s = p.matrixTransform(ctm);
  return [s.x, s.y, 32 * ctm.a];
};

// Whether every number of the standings and every entry of the legend
// stands inside the side panel's visible width, with nothing to scroll
// sideways: a long name (the page's longest, at least 60 characters, as
// names.txt allows) wraps instead of pushing them away. Opens both.
async function namesLeaveNumbersInView(tab) {
  return tab.evaluate(() => {
    document.getElementById("standings").open = true;
    document.getElementById("legend").open = true;
    const aside = document.querySelector("aside"), a = aside.getBoundingClientRect();
    const left = a.left + aside.clientLeft, right = left + aside.clientWidth;
    const cells = [...document.querySelectorAll("table.standings th, table.standings td, ul.legend button")];
    const out = cells.map((c) => [c, c.getBoundingClientRect()])
      .filter(([, r]) => r.width > 0 && (r.left < left - 0.5 || r.right > right + 0.5))
      .map(([c, r]) => c.textContent.slice(0, 12) + " " + Math.round(r.left) + "-" + Math.round(r.right));
    const longest = Math.max(...[...document.querySelectorAll("table.standings th[scope=row]")]
      .map((th) => th.textContent.length));
    return { ok: longest >= 60 && out.length === 0 && aside.scrollWidth <= aside.clientWidth, longest,
             panel: [Math.round(left), Math.round(right)], outside: out, scroll: [aside.scrollWidth, aside.clientWidth] };
  });
}

// The canvas's pixel at the middle of hex (x, y), as [r, g, b].
async function canvasPixelAtHex(tab, x, y) {
  return tab.evaluate(`(() => {
    const s = (${DRAWN})(${x}, ${y}), canvas = document.getElementById("hexes"), r = canvas.getBoundingClientRect();
    const ratio = canvas.width / r.width;
    const d = canvas.getContext("2d").getImageData(Math.round((s[0] - r.left) * ratio),
                                                   Math.round((s[1] - r.top) * ratio), 1, 1).data;
    return [d[0], d[1], d[2]];
  })()`);
}

module.exports = { DRAWN, canvasPixelAtHex, namesLeaveNumbersInView };
