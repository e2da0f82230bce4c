// Checks that the Chromium and the Firefox tests of the map page both make
// (map_page_browser_test.js, map_page_firefox_test.js).
"use strict";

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

module.exports = { namesLeaveNumbersInView };
