// The map page in Debian's Firefox (ESR), driven through puppeteer-core
// (WebDriver BiDi): what Firefox lays out otherwise than Chromium. Run by
// MapPageBrowserTest.FirefoxKeepsTheMapWhole (map_page_browser_test.cc)
// with the pages of the known 20 x 12 and 127 x 127 maps (see
// map_page_browser_test.js); the second holds two turns, and empires 3 and
// 6 have names as long as names.txt takes (60 characters).
// Usage: node map_page_firefox_test.js PAGE.html LARGE-TURNS-PAGE.html
// Prints "ok - ..." or "not ok - ..." per check and ends with status 1 when
// one failed.
"use strict";
const puppeteer = require("puppeteer-core");
const { canvasPixelAtHex, namesLeaveNumbersInView } = require("./map_page_checks.js");

const [page, largePage] = process.argv.slice(2, 4);
let failures = 0;
function check(ok, what, detail) {
  console.log((ok ? "ok - " : "not ok - ") + what + (ok || !detail ? "" : ": " + detail));
  if (!ok) failures++;
}

// Whether the canvas has the box's size at the screen's pixel ratio.
async function canvasFitsItsBox(tab) {
  return tab.evaluate(() => {
    const canvas = document.getElementById("hexes"), r = document.getElementById("view").getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return { ok: canvas.width === Math.round(r.width * ratio) && canvas.height === Math.round(r.height * ratio),
             canvas: [canvas.width, canvas.height], box: [r.width, r.height], ratio };
  });
}
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

(async () => {
  const browser = await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true });
  try {
    const tab = await browser.newPage();
    // A phone's screen: after a tap on a hex, with the standings open, and
    // from a link that names a hex, the canvas is the box's size.
    await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 3 });
    await tab.goto("file://" + page);
    const hex = await tab.evaluate(() => {
      const r = document.getElementById("view").getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    });
    await tab.mouse.click(hex[0], hex[1]);
    await pause(300);
    let fits = await canvasFitsItsBox(tab);
    check(fits.ok, "Firefox, phone: after a tap the canvas keeps the box's size", JSON.stringify(fits));
    await tab.click("#standings summary");
    await pause(300);
    fits = await canvasFitsItsBox(tab);
    check(fits.ok, "Firefox, phone: with the standings open the canvas keeps the box's size", JSON.stringify(fits));
    // The Changes view of the large map seen whole on the phone, its hexes
    // a few pixels across: the rings leave who holds each changed hex in
    // sight (hex 53, X 53, Y 0, went to empire 3, #117733).
    await tab.goto("about:blank");
    await tab.goto("file://" + largePage);
    await pause(300);
    await tab.click("#changes");
    await pause(300);
    const heldBy = await canvasPixelAtHex(tab, 53, 0);
    check(heldBy.every((v, k) => Math.abs(v - [0x11, 0x77, 0x33][k]) <= 24),
          "Firefox, phone: on the whole large map the Changes rings leave each hex's colour in sight", "" + heldBy);
    await tab.goto("about:blank");
    await tab.goto("file://" + largePage + "#x=7&y=120&zoom=7.49&view=7.25,116.5");
    await pause(600);
    fits = await canvasFitsItsBox(tab);
    const hash = await tab.evaluate(() => location.hash);
    check(fits.ok && hash === "#x=7&y=120&zoom=7.49&view=7.25,116.5",
          "Firefox, phone: a link naming a hex keeps its view, the canvas the box's size", hash + " " + JSON.stringify(fits));

    // A desktop window: the standings whole in their panel (with the
    // turns' column), the Go to boxes without spinners.
    await tab.setViewport({ width: 1400, height: 1000, deviceScaleFactor: 1 });
    await tab.goto("about:blank");
    await tab.goto("file://" + largePage);
    await pause(300);
    const fitting = await tab.evaluate(() => {
      const aside = document.querySelector("aside"), table = document.querySelector("table.standings");
      const a = aside.getBoundingClientRect(), t = table.getBoundingClientRect();
      return { whole: aside.scrollWidth <= aside.clientWidth && t.right <= a.right, table: t.width, panel: aside.clientWidth,
               columns: table.tHead.rows[0].cells.length,
               appearance: getComputedStyle(document.getElementById("gx")).appearance };
    });
    check(fitting.whole && fitting.columns === 7, "Firefox, desktop: the standings stand whole in their panel",
          JSON.stringify(fitting));
    check(fitting.appearance === "textfield", "Firefox: the Go to boxes show no spinners", fitting.appearance);

    // The long names wrap: the numbers and the legend stay in view on a
    // desktop and on a phone.
    for (const [width, height, ratio] of [[1400, 1000, 1], [390, 844, 3]]) {
      await tab.setViewport({ width, height, deviceScaleFactor: ratio });
      await tab.goto("about:blank");
      await tab.goto("file://" + largePage);
      await pause(300);
      const fit = await namesLeaveNumbersInView(tab);
      check(fit.ok, "Firefox, " + width + " x " + height + ": 60-character names leave the standings' numbers " +
            "and the legend in view", JSON.stringify(fit));
    }
  } catch (e) {
    check(false, "the page could be driven in Firefox", e.stack);
  } finally {
    await browser.close();
  }
  console.log(failures === 0 ? "all checks passed" : failures + " checks failed");
  process.exit(failures === 0 ? 0 : 1);
})();
