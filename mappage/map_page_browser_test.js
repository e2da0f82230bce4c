// The map page in Debian's Chromium, driven with real input events through
// puppeteer-core, as a player uses it on a desktop and on a phone. Run by
// MapPageBrowserTest.PlayerControls (map_page_browser_test.cc), which writes
// the page of a known 20 x 12 map:
//   hex i at X = i % 20, Y = i / 20, ID i, PoliticalControl cycling through
//   0, 3, 6, 15, 8, 1, 9 (i % 7), TerrainType 8192, PlanetType 4 when
//   i % 5 == 0, StarbaseType 2 when i % 7 == 0, economy 1/1, victory 2/2;
// and the page of a known 127 x 127 map, the largest, whose hexes are a few
// pixels across on a desktop: hex i at X = i % 127, Y = i / 127, the rest
// as above; and that page again with its painter taken out.
// and the page of a map around 0 (X -3 to 2, Y -2 to 1, no control but
// (-3, -1), empire 0's, and (1, -2), empire 3's), whose hexes it finds at
// positions worked out by hand.
// And the page of the 20 x 12 map after two turns (drawn at 1765000000 and
// 1765003600, then again at 1765007200 with no change): between them 7
// hexes of row 2 (X 0, 1, 2, 4, 5, 6, 7) went to empire 3, and hex 100
// (X 0, Y 5) lost its planet; the admin named empire 3 "House Aranth" and
// planets of type 4 "Garden world".
// And those two turns again with names as long as names.txt takes (60
// characters) for empires 3 and 6.
// And two turns of the 127 x 127 map (drawn at 1765000000 and 1765003600):
// between them every 53rd hex from the first, 300 in all, went to empire 3.
// Usage: node map_page_browser_test.js PAGE.html LARGE-PAGE.html
//        LARGE-PAGE-WITHOUT-PAINTER.html AROUND-ZERO.html TURNS.html
//        LONG-NAMES.html LARGE-TURNS.html
// Prints "ok - ..." or "not ok - ..." per check and ends with status 1 when
// one failed.
"use strict";
const puppeteer = require("puppeteer-core");
const zlib = require("zlib");
const { DRAWN, namesLeaveNumbersInView } = require("./map_page_checks.js");

const [page, largePage, largeWithoutPainter, aroundZero, turnsPage, longNamesPage, largeTurnsPage] =
  process.argv.slice(2, 9);
let failures = 0;
function check(ok, what, detail) {
  console.log((ok ? "ok - " : "not ok - ") + what + (ok || !detail ? "" : ": " + detail));
  if (!ok) failures++;
}

// What axe-core (WCAG 2.2 A and AA rules, and its best practices) finds on
// the page as it stands: "" when nothing, else each rule with the elements
// it failed on.
const AXE = require("path").join(require.resolve("axe-core"));
async function accessibilityCheck(tab, label) {
  if (!(await tab.evaluate(() => typeof window.axe !== "undefined"))) await tab.addScriptTag({ path: AXE });
  const found = await tab.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"] },
    });
    return result.violations.map((v) => v.id + " (" + v.nodes.map((n) => n.target.join(" ")).slice(0, 4).join(", ") +
      (v.nodes.length > 4 ? ", ..." : "") + ")");
  });
  check(found.length === 0, label + ": axe-core finds no violation of WCAG 2.2 AA or its best practices",
        found.join("; "));
}

// The controls smaller than size x size CSS pixels that a finger or a
// pointer must hit, as "text (width x height)".
async function smallTargets(tab, size) {
  return tab.evaluate((size) => [...document.querySelectorAll("button, input, summary, [tabindex]")]
    .filter((e) => e.offsetParent !== null && !e.closest(".sr"))
    .map((e) => [e, e.getBoundingClientRect()])
    .filter(([, r]) => r.width > 0 && (r.width < size - 0.01 || r.height < size - 0.01))
    .map(([e, r]) => (e.id || e.textContent.trim().slice(0, 20)) + " (" + Math.round(r.width) + " x " +
      Math.round(r.height) + ")"), size);
}

// The colour of a 1 x 1 PNG screenshot (8-bit RGB or RGBA, one row).
function pixel(png) {
  let at = 8, idat = [], colourType = 0;
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString("ascii", at + 4, at + 8);
    if (type === "IHDR") colourType = png[at + 17];
    if (type === "IDAT") idat.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const row = zlib.inflateSync(Buffer.concat(idat));  // filter byte, then the pixel
  if (colourType !== 2 && colourType !== 6) throw new Error("colour type " + colourType);
  return [row[1], row[2], row[3]];
}

// The canvas's size in pixels and its box's in CSS pixels.
async function canvasAndBox(tab) {
  return tab.evaluate(() => {
    const canvas = document.getElementById("hexes"), r = document.getElementById("view").getBoundingClientRect();
    return { canvasWidth: canvas.width, canvasHeight: canvas.height, boxWidth: r.width, boxHeight: r.height };
  });
}

// Where a point of the drawing is on the screen, in CSS pixels.
async function onScreen(tab, mx, my) {
  return tab.evaluate((x, y) => {
    const svg = document.getElementById("map"), p = svg.createSVGPoint();
    p.x = x; p.y = y;
    const s = p.matrixTransform(svg.getScreenCTM());
    return [s.x, s.y];
  }, mx, my);
}
async function hexOnScreen(tab, x, y) {
  return tab.evaluate(`(${DRAWN})(${x}, ${y})`);
}
// The hex of the known 20 x 12 map nearest the middle of the view: its
// number and where it is drawn on the screen.
async function hexNearTheMiddle(tab) {
  return tab.evaluate(`(() => {
    const drawn = ${DRAWN};
    const r = document.getElementById("view").getBoundingClientRect();
    let best = null, bd = Infinity;
    for (let i = 0; i < 240; i++) {
      const s = drawn(i % 20, Math.floor(i / 20));
      const d = Math.hypot(s[0] - (r.left + r.width / 2), s[1] - (r.top + r.height / 2));
      if (d < bd) { bd = d; best = [i, s[0], s[1]]; }
    }
    return best;
  })()`);
}
// The canvas's pixels as they show on the page's white: RGB, row after row.
// How far the page itself scrolls past the window: 0 for a page that fills
// the window and no more (the map and the panels scroll within their own
// boxes). The wheel over the side panel, then a script, try to scroll it.
async function pageScrollsPast(tab) {
  const panel = await tab.evaluate(() => {
    const r = document.querySelector("aside").getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
  await tab.mouse.move(panel[0], panel[1]);
  for (let i = 0; i < 6; i++) await tab.mouse.wheel({ deltaY: 1200 });
  await new Promise((r) => setTimeout(r, 300));
  return tab.evaluate(() => {
    window.scrollTo(0, 1e6);
    const root = document.scrollingElement;
    return { scrolled: root.scrollTop, past: root.scrollHeight - root.clientHeight };
  });
}

async function picture(tab) {
  return Buffer.from(await tab.evaluate(() => {
    const c = document.getElementById("hexes"), d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    const rgb = [];
    for (let i = 0; i < d.length; i += 4) {
      for (let k = 0; k < 3; k++) rgb.push(String.fromCharCode(Math.round(d[i + k] * d[i + 3] / 255 + 255 - d[i + 3])));
    }
    return btoa(rgb.join(""));
  }), "base64");
}
async function viewWidth(tab) {
  return tab.evaluate(() => document.getElementById("map").viewBox.baseVal.width);
}
async function rowShown(tab) {
  return tab.evaluate(() => {
    const out = {};
    const dts = document.querySelectorAll("#row dt");
    dts.forEach((dt) => { out[dt.textContent] = dt.nextElementSibling.textContent; });
    return out;
  });
}

async function everyHexInView(tab, label) {
  const result = await tab.evaluate(`(() => {
    const drawn = ${DRAWN};
    const view = document.getElementById("view").getBoundingClientRect();
    const left = document.getElementById("left").getBoundingClientRect();
    const top = document.getElementById("top").getBoundingClientRect();
    let outside = 0;
    for (let i = 0; i < 240; i++) {
      const s = drawn(i % 20, Math.floor(i / 20));
      // Inside the window, and not under the column or row numbers.
      if (s[0] - s[2] / 2 < left.right - 0.5 || s[1] < top.bottom ||
          s[0] > view.right || s[1] > view.bottom ||
          s[0] > window.innerWidth || s[1] > window.innerHeight) outside++;
    }
    return outside;
  })()`);
  check(result === 0, label + ": every hex lies in the window on open, clear of the rulers",
        result + " outside");
}

// The column numbers sit on the map's top edge, or on the view's when the
// map reaches above it; the row numbers likewise on its left edge.
async function numbersAgainstTheEdges(tab, label) {
  const gaps = await tab.evaluate(`(() => {
    const drawn = ${DRAWN};
    const view = document.getElementById("view").getBoundingClientRect();
    const top = document.getElementById("top").getBoundingClientRect();
    const left = document.getElementById("left").getBoundingClientRect();
    const corner = drawn(0, 0);
    const mapTop = corner[1] - corner[2] * Math.sqrt(3) / 4, mapLeft = corner[0] - corner[2] / 2;
    return [top.bottom - Math.max(mapTop, view.top + top.height),
            left.right - Math.max(mapLeft, view.left + left.width)];
  })()`);
  check(Math.abs(gaps[0]) < 1.5 && Math.abs(gaps[1]) < 1.5,
        label + ": the column and row numbers sit against the map's edges", "off by " + gaps);
  // No row number hides under the column numbers, and each stays by its
  // row: the row's centre (in column 0) lies within the number's line.
  const rows = await tab.evaluate(`(() => {
    const drawn = ${DRAWN};
    const top = document.getElementById("top").getBoundingClientRect();
    const spans = [...document.querySelectorAll("#left span")];
    const at = (s) => s.getBoundingClientRect();
    const under = spans.filter((s) => at(s).top < top.bottom - 0.5).map((s) => s.textContent);
    const astray = spans.filter((s) => {
      const r = at(s), centre = drawn(0, Number(s.textContent))[1];
      return centre < r.top - 0.5 || centre > r.bottom + 0.5;
    }).map((s) => s.textContent);
    return { count: spans.length, under, astray };
  })()`);
  check(rows.count > 0 && rows.under.length === 0 && rows.astray.length === 0,
        label + ": every row number shows, clear of the column numbers and by its row",
        JSON.stringify(rows));
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    // The project's one list of Chromium's options (scripts/chromium-flags).
    args: require("fs").readFileSync(require("path").join(__dirname, "..", "scripts", "chromium-flags"), "utf8")
      .split("\n").filter((flag) => flag !== ""),
  });
  try {
    const tab = await browser.newPage();

    // A phone: the whole map on open.
    await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await tab.goto("file://" + page);
    await everyHexInView(tab, "phone 390 x 844");
    await numbersAgainstTheEdges(tab, "phone 390 x 844");
    const legendOpen = await tab.evaluate(() => document.getElementById("legend").open);
    check(!legendOpen, "phone: the legend is folded away");

    // The standings opened below the map make the map's box lower: the
    // canvas is drawn anew at the box's size, not stretched (at the phone's
    // pixel ratio of 3), and the whole map stays in view.
    await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await tab.goto("file://" + page);
    const closed = await canvasAndBox(tab);
    await tab.tap("#standings summary");
    await new Promise((r) => setTimeout(r, 200));
    const opened = await canvasAndBox(tab);
    check(opened.boxHeight < closed.boxHeight,
      "phone: the standings opened below the map make its box lower",
      closed.boxHeight + " then " + opened.boxHeight);
    check(opened.canvasWidth === Math.round(opened.boxWidth * 3) &&
          opened.canvasHeight === Math.round(opened.boxHeight * 3),
      "phone: the canvas keeps the box's size and pixel ratio",
      JSON.stringify(opened));
    await everyHexInView(tab, "phone with the standings open");
    // A link made on a desktop means the same on a phone: opened there with
    // its hex chosen (the panel below the map grows, and the 127 x 127 map's
    // whole view turns from fitting the box's width to fitting its
    // height), the address keeps its zoom and view, and the view's middle
    // is the link's.
    await tab.goto("about:blank");
    await tab.goto("file://" + largePage + "#x=7&y=120&zoom=7.49&view=7.25,116.5");
    await new Promise((r) => setTimeout(r, 600));
    const phoneLink = await tab.evaluate(() => {
      const v = document.getElementById("map").viewBox.baseVal;
      return [location.hash, (v.x + v.width / 2 - 20) / 24, (v.y + v.height / 2 - 17.8564) / 27.7128];
    });
    const phoneLinkBox = await canvasAndBox(tab);
    check(phoneLink[0] === "#x=7&y=120&zoom=7.49&view=7.25,116.5" && Math.abs(phoneLink[1] - 7.25) < 0.01 &&
          Math.abs(phoneLink[2] - 116.5) < 0.01 && phoneLinkBox.canvasHeight === Math.round(phoneLinkBox.boxHeight * 3),
          "phone: a desktop link keeps its zoom and view once its hex is shown",
          JSON.stringify(phoneLink) + " " + JSON.stringify(phoneLinkBox));
    await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await tab.goto("file://" + page);

    // A window that changes size before anything is zoomed fits the map
    // anew (a phone turned, a browser that sizes its window after loading).
    await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await tab.setViewport({ width: 844, height: 390, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await new Promise((r) => setTimeout(r, 100));
    await everyHexInView(tab, "phone turned to 844 x 390");

    // A desktop window.
    await tab.setViewport({ width: 1400, height: 1000, deviceScaleFactor: 1 });
    await tab.goto("file://" + page);
    await everyHexInView(tab, "desktop 1400 x 1000");
    await numbersAgainstTheEdges(tab, "desktop 1400 x 1000");
    const legendBeside = await tab.evaluate(() => {
      const legend = document.getElementById("legend").getBoundingClientRect();
      const view = document.getElementById("view").getBoundingClientRect();
      return legend.left >= view.right && legend.top < window.innerHeight;
    });
    check(legendBeside, "desktop: the legend is beside the map, in view");

    // The fill colours, just above each hex's centre (between the markers
    // and the terrain number): empire 0 indigo, 3 green, 6 rose, no
    // control pale grey, 8 purple, 1 cyan.
    const expected = [[0x33, 0x22, 0x88], [0x11, 0x77, 0x33], [0xCC, 0x66, 0x77],
                      [0xDD, 0xDD, 0xDD], [0xAA, 0x44, 0x99], [0x88, 0xCC, 0xEE]];
    for (let i = 0; i < expected.length; i++) {
      const c = await hexOnScreen(tab, i, 0);
      const s = [c[0], c[1] - c[2] * 1.5 / 32];
      const got = pixel(await tab.screenshot({ clip: { x: Math.round(s[0]), y: Math.round(s[1]), width: 1, height: 1 } }));
      const near = got.every((v, k) => Math.abs(v - expected[i][k]) <= 4);
      check(near, "hex " + i + " at X " + i + ", Y 0 has its colour", "got " + got + ", want " + expected[i]);
    }
    const other = await tab.evaluate(() => [...document.querySelectorAll("[data-c]")].map((b) => b.textContent));
    check(other.includes("Other value (9)"), "the legend names the other control value", other.join(" | "));

    // The wheel zooms in around the pointer: the point under it stays.
    const point = [700, 500];
    const before = await tab.evaluate((x, y) => {
      const svg = document.getElementById("map"), p = svg.createSVGPoint();
      p.x = x; p.y = y;
      const m = p.matrixTransform(svg.getScreenCTM().inverse());
      return [m.x, m.y];
    }, point[0], point[1]);
    const widthBefore = await viewWidth(tab);
    await tab.mouse.move(point[0], point[1]);
    await tab.mouse.wheel({ deltaY: -240 });
    await new Promise((r) => setTimeout(r, 100));
    const widthAfter = await viewWidth(tab);
    const stays = await onScreen(tab, before[0], before[1]);
    check(widthAfter < widthBefore * 0.9, "the wheel zooms in", widthBefore + " -> " + widthAfter);
    check(Math.abs(stays[0] - point[0]) < 1 && Math.abs(stays[1] - point[1]) < 1,
          "the point under the pointer stays under it", "now at " + stays);
    await numbersAgainstTheEdges(tab, "zoomed in");

    // A drag moves the map with the pointer.
    const hexBefore = await hexOnScreen(tab, 10, 6);
    await tab.mouse.move(600, 400);
    await tab.mouse.down();
    await tab.mouse.move(640, 420, { steps: 4 });
    await tab.mouse.move(680, 440, { steps: 4 });
    await tab.mouse.up();
    const hexAfter = await hexOnScreen(tab, 10, 6);
    check(Math.abs(hexAfter[0] - hexBefore[0] - 80) < 2 && Math.abs(hexAfter[1] - hexBefore[1] - 40) < 2,
          "a drag moves the map by as much", hexBefore + " -> " + hexAfter);

    // A click on a hex shows its row, named as in the webmap reference.
    await tab.click("#fit");
    const target = await hexOnScreen(tab, 2, 1);
    await tab.mouse.move(target[0], target[1]);
    const under = await tab.evaluate(() => document.getElementById("at").textContent);
    check(under === "X 2, Y 1", "the pointer shows the X, Y under it", under);
    await tab.mouse.click(target[0], target[1]);
    const row = await rowShown(tab);
    check(row.ID === "22" && row.X === "2" && row.Y === "1" && row.PoliticalControl === "3" &&
          row.TerrainType === "8192" && row.PlanetType === "0" && row.StarbaseType === "0" &&
          row.BaseEconomicPoints === "1" && row.CurrentVictoryPoints === "2" &&
          row.BaseSpeedPoints === "1" && row.LOCKED === "NULL" && row.LOCKID === "NULL",
          "a click shows the hex's whole row", JSON.stringify(row));
    const outlined = await tab.evaluate(() => {
      const sel = document.getElementById("sel"), r = sel.getBoundingClientRect();
      return sel.getAttribute("visibility") === "visible" ? [r.left + r.width / 2, r.top + r.height / 2] : null;
    });
    check(outlined && Math.abs(outlined[0] - target[0]) < 1 && Math.abs(outlined[1] - target[1]) < 1,
          "the clicked hex is outlined", "outline at " + outlined + ", hex at " + target);
    // The outline shows: black along the hexagon's edge, just inside its
    // right corner.
    const edge = [target[0] + target[2] * 15 / 32, target[1]];
    const edgeColour = pixel(await tab.screenshot({ clip: { x: Math.round(edge[0]), y: Math.round(edge[1]), width: 1, height: 1 } }));
    check(edgeColour.every((v) => v < 40), "the outline is drawn in black", "got " + edgeColour);

    // Go to X, Y with the keyboard only: Tab to the box, type, Enter.
    await tab.click("h1");
    let focused = "";
    for (let i = 0; i < 12 && focused !== "gx"; i++) {
      await tab.keyboard.press("Tab");
      focused = await tab.evaluate(() => document.activeElement && document.activeElement.id);
    }
    check(focused === "gx", "Tab reaches the Go to box", "focus on " + focused);
    await tab.keyboard.type("17");
    await tab.keyboard.press("Tab");
    await tab.keyboard.type("9");
    await tab.keyboard.press("Enter");
    const went = await rowShown(tab);
    const note = await tab.evaluate(() => document.getElementById("note").textContent);
    check(went.ID === "197" && went.X === "17" && went.Y === "9" && note === "Hex at X 17, Y 9:",
          "Go to selects the hex", note + " " + JSON.stringify(went));
    const centred = await hexOnScreen(tab, 17, 9);
    const view = await tab.evaluate(() => {
      const r = document.getElementById("view").getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    });
    check(Math.abs(centred[0] - view[0]) < 2 && Math.abs(centred[1] - view[1]) < 2,
          "Go to centres the map on the hex", centred + " vs " + view);

    // The + button by keyboard.
    const w0 = await viewWidth(tab);
    await tab.focus("#zin");
    await tab.keyboard.press("Enter");
    check(await viewWidth(tab) < w0, "the + button zooms in from the keyboard");

    // Choosing an empire in the legend highlights its hexes: the others fade
    // to a fifth of their colour over white, with their terrain numbers.
    // Hex 1 (X 1, Y 0) is empire 3's, hex 0 empire 0's.
    await tab.click("#fit");
    await tab.click("#legend [data-c=p3]");
    const colourAt = async (x, y) => {
      const c = await hexOnScreen(tab, x, y);
      const s = [c[0], c[1] - c[2] * 1.5 / 32];
      return pixel(await tab.screenshot({ clip: { x: Math.round(s[0]), y: Math.round(s[1]), width: 1, height: 1 } }));
    };
    // The darkest pixel around a hex's terrain number.
    // (The number's own box: a highlighted empire's border, drawn on the
    // hex's sides, stays outside it.)
    const darkestNumber = async (x, y) => {
      const c = await hexOnScreen(tab, x, y), w = c[2];
      const png = await tab.screenshot({ clip: { x: Math.round(c[0] - w / 6), y: Math.round(c[1] + w * 0.15),
                                                   width: Math.round(w / 3), height: Math.round(w * 0.25) },
                                           encoding: "base64" });
      return tab.evaluate(async (data) => {
        const image = new Image();
        image.src = "data:image/png;base64," + data;
        await image.decode();
        const c = document.createElement("canvas");
        c.width = image.width; c.height = image.height;
        const g = c.getContext("2d");
        g.drawImage(image, 0, 0);
        const d = g.getImageData(0, 0, c.width, c.height).data;
        let darkest = 255;
        for (let i = 0; i < d.length; i += 4) darkest = Math.min(darkest, (d[i] + d[i + 1] + d[i + 2]) / 3);
        return darkest;
      }, png);
    };
    // Whether a standing hex shows empire 3's green and a faded one a fifth
    // of its own colour over white.
    const standsAndFades = (standing, faded, fadedColour) =>
      standing.every((v, k) => Math.abs(v - [0x11, 0x77, 0x33][k]) <= 4) &&
      faded.every((v, k) => Math.abs(v - (0.2 * fadedColour[k] + 0.8 * 255)) <= 6);
    const standing = await colourAt(1, 0), fadedHex = await colourAt(0, 0);
    check(standsAndFades(standing, fadedHex, [0x33, 0x22, 0x88]),
          "the legend highlights an empire's hexes and fades the others",
          "empire 3's hex " + standing + ", empire 0's " + fadedHex);
    const numberStanding = await darkestNumber(1, 0), numberFaded = await darkestNumber(0, 0);
    check(numberStanding < 60 && numberFaded > 150, "the faded hexes' numbers fade with them",
          "darkest " + numberStanding + " in empire 3's number, " + numberFaded + " in empire 0's");

    await tab.click("#legend [data-c=p3]");

    // The standings: one row per control value, most hexes first (ties in
    // the legend's order), as the known map adds up: hex i has control
    // [0, 3, 6, 15, 8, 1, 9][i % 7], a planet when i % 5 is 0, a starbase
    // when i % 7 is 0, economy 1 and victory 2.
    const standings = await tab.evaluate(() => [...document.querySelectorAll("table.standings tbody tr")]
      .map((tr) => [...tr.children].map((cell) => cell.textContent).join(" | ")));
    const wantStandings = [
      "Empire 0 | 35 | 7 | 35 | 35 | 70", "Empire 3 | 35 | 7 | 0 | 35 | 70",
      "Empire 1 | 34 | 7 | 0 | 34 | 68", "Empire 6 | 34 | 6 | 0 | 34 | 68",
      "Empire 8 | 34 | 7 | 0 | 34 | 68", "No control | 34 | 7 | 0 | 34 | 68",
      "Other value 9 | 34 | 7 | 0 | 34 | 68"];
    check(JSON.stringify(standings) === JSON.stringify(wantStandings), "the standings add up the map",
          JSON.stringify(standings));
    const standingsBeside = await tab.evaluate(() => {
      const table = document.querySelector("table.standings").getBoundingClientRect();
      const view = document.getElementById("view").getBoundingClientRect();
      return table.left >= view.right && table.right <= window.innerWidth && table.top < window.innerHeight;
    });
    check(standingsBeside, "desktop: the standings are beside the map, whole and in view");
    // A tap on a number of empire 6's row highlights its hexes: hex 2 (X 2,
    // Y 0) is empire 6's; hex 0, empire 0's, fades.
    const sixRow = await tab.evaluateHandle(() => [...document.querySelectorAll("table.standings tbody tr")]
      .find((tr) => tr.textContent.startsWith("Empire 6")).children[3]);
    await sixRow.click();
    const sixStands = await colourAt(2, 0), zeroFades = await colourAt(0, 0);
    const pressed = await tab.evaluate(() => [...document.querySelectorAll("[aria-pressed=true]")]
      .map((b) => b.getAttribute("data-c")));
    check(sixStands.every((v, k) => Math.abs(v - [0xCC, 0x66, 0x77][k]) <= 4) &&
          zeroFades.every((v, k) => Math.abs(v - (0.2 * [0x33, 0x22, 0x88][k] + 0.8 * 255)) <= 6) &&
          JSON.stringify(pressed) === JSON.stringify(["p6", "p6"]),
          "a row of the standings highlights its empire's hexes, as its legend entry shows",
          "empire 6's hex " + sixStands + ", empire 0's " + zeroFades + ", pressed " + pressed);
    await sixRow.click();

    // The address keeps the chosen hex and the view, without a history
    // entry per step: Go to fills it, a drag and a zoom change it.
    const fragment = () => new Promise((r) => setTimeout(r, 400)).then(() => tab.evaluate(() => location.hash));
    const historyBefore = await tab.evaluate(() => history.length);
    await tab.click("#gx", { clickCount: 3 });
    await tab.keyboard.type("5");
    await tab.click("#gy", { clickCount: 3 });
    await tab.keyboard.type("3");
    await tab.keyboard.press("Enter");
    const afterGoTo = await fragment();
    check(/^#x=5&y=3&zoom=[0-9.]+&view=5,3\.5$/.test(afterGoTo), "Go to fills the address's fragment", afterGoTo);
    await tab.mouse.move(600, 400);
    await tab.mouse.down();
    await tab.mouse.move(660, 430, { steps: 6 });
    await tab.mouse.up();
    await tab.mouse.wheel({ deltaY: -120 });
    const afterMoves = await fragment();
    const historyAfter = await tab.evaluate(() => history.length);
    check(afterMoves.startsWith("#x=5&y=3&zoom=") && afterMoves !== afterGoTo && historyAfter === historyBefore,
          "the fragment follows the view without a history entry per step",
          afterGoTo + " -> " + afterMoves + ", history " + historyBefore + " -> " + historyAfter);
    // The highlighted empire goes into the address as c and its control
    // value, beside the hex and the view, and out again when it is let go.
    await tab.click("#legend [data-c=p3]");
    const highlightedHash = await fragment();
    await tab.click("#legend [data-c=p3]");
    const letGoHash = await fragment();
    check(/^#x=5&y=3&zoom=[0-9.]+&view=[0-9.]+,[0-9.]+&c=3$/.test(highlightedHash) && !letGoHash.includes("c="),
          "the highlighted empire goes into the address, and out again", highlightedHash + " then " + letGoHash);
    // That link, opened in a fresh page, shows the same hex chosen and the
    // same view.
    const link = await tab.evaluate(() => location.href);
    const here = await tab.evaluate(() => { const v = document.getElementById("map").viewBox.baseVal; return [v.x, v.y, v.width]; });
    const fresh = await browser.newPage();
    await fresh.setViewport({ width: 1400, height: 1000, deviceScaleFactor: 1 });
    await fresh.goto(link);
    const there = await fresh.evaluate(() => { const v = document.getElementById("map").viewBox.baseVal; return [v.x, v.y, v.width]; });
    const freshRow = await rowShown(fresh);
    const freshOutline = await fresh.evaluate(() => document.getElementById("sel").getAttribute("visibility"));
    check(freshRow.X === "5" && freshRow.Y === "3" && freshOutline === "visible" &&
          Math.abs(there[2] / here[2] - 1) < 0.01 && Math.abs(there[0] - here[0]) < 0.2 * 16 &&
          Math.abs(there[1] - here[1]) < 0.2 * 16,
          "a copied link reopens the same hex and view in a fresh page",
          link.slice(link.indexOf("#")) + ": view " + here + " -> " + there + ", row " + JSON.stringify(freshRow));
    // A link of a hex alone centres the map on it, as Go to does.
    await fresh.goto("file://" + page + "#x=17&y=9");
    const linked = await hexOnScreen(fresh, 17, 9);
    const linkedView = await fresh.evaluate(() => {
      const r = document.getElementById("view").getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    });
    const linkedRow = await rowShown(fresh);
    check(linkedRow.ID === "197" && Math.abs(linked[0] - linkedView[0]) < 2 && Math.abs(linked[1] - linkedView[1]) < 2,
          "a link to a hex opens it chosen and centred", linked + " vs " + linkedView);
    // A view alone, as a player may cut a link short, shows that place.
    await fresh.goto("file://" + page + "#zoom=2&view=10,6");
    const viewOnly = await fresh.evaluate(() => {
      const v = document.getElementById("map").viewBox.baseVal;
      return [(v.x + v.width / 2 - 20) / 24, (v.y + v.height / 2 - 17.8564) / 27.7128, v.width];
    });
    await new Promise((r) => setTimeout(r, 400));
    const viewOnlyHash = await fresh.evaluate(() => location.hash);
    check(Math.abs(viewOnly[0] - 10) < 0.01 && Math.abs(viewOnly[1] - 6) < 0.01 && viewOnlyHash === "#zoom=2&view=10,6",
          "a link of a view alone shows that view and keeps it", viewOnly + " " + viewOnlyHash);
    // An address that changed before its hashchange ran (a link followed a
    // moment after the view moved) is not written over with the view it
    // replaces: the page leaves an address it did not write alone, and
    // shows it when its hashchange comes.
    await fresh.evaluate(() => {
      document.getElementById("zin").click();
      history.replaceState(null, "", "#x=17&y=9");
    });
    await new Promise((r) => setTimeout(r, 400));
    const arrivedHash = await fresh.evaluate(() => location.hash);
    await fresh.evaluate(() => window.dispatchEvent(new Event("hashchange")));
    const arrivedRow = await rowShown(fresh);
    check(arrivedHash === "#x=17&y=9" && arrivedRow.ID === "197",
          "a link that arrives while the view is being kept in the address is shown, not written over",
          arrivedHash + ", row " + JSON.stringify(arrivedRow));
    // Fragments that name no hex of the map, or cannot be read, open the
    // whole map and say so.
    await fresh.goto("file://" + page);
    const wholeWidth = await viewWidth(fresh);
    const bad = [
      ["#x=500&y=3", "The link names X 500, Y 3, where this map has no hex: the whole map is shown."],
      ["#x=-4&y=2", "The link names X -4, Y 2, where this map has no hex: the whole map is shown."],
      ["#x=foo&y=1", "The link's place (#x=foo&y=1) could not be read: the whole map is shown."],
      ["#x=3", "The link's place (#x=3) could not be read: the whole map is shown."],
      ["#zoom=-2&view=1,1", "The link's place (#zoom=-2&view=1,1) could not be read: the whole map is shown."],
      ["#see-you-on-friday", "The link's place (#see-you-on-friday) could not be read: the whole map is shown."],
      ["#c=three", "The link's place (#c=three) could not be read: the whole map is shown."],
    ];
    for (const [hash, words] of bad) {
      await fresh.goto("about:blank");
      await fresh.goto("file://" + page + hash);
      const said = await fresh.evaluate(() => document.getElementById("note").textContent);
      const width = await viewWidth(fresh);
      const outline = await fresh.evaluate(() => document.getElementById("sel").getAttribute("visibility"));
      check(said === words && Math.abs(width - wholeWidth) < 0.01 && outline === "hidden",
            "the link " + hash + " opens the whole map with a note", said + ", view width " + width + " of " + wholeWidth);
    }
    // "#c=6" alone opens the whole map with empire 6 highlighted; with a
    // hex, that hex chosen too; an empire the map does not show, nothing
    // highlighted.
    const pressedIn = (t) => t.evaluate(() => [...document.querySelectorAll("[aria-pressed=true]")]
      .map((b) => b.getAttribute("data-c")));
    await fresh.goto("about:blank");
    await fresh.goto("file://" + page + "#c=6");
    const sixPressed = await pressedIn(fresh);
    const sixWidth = await viewWidth(fresh);
    await new Promise((r) => setTimeout(r, 400));
    check(JSON.stringify(sixPressed) === JSON.stringify(["p6", "p6"]) && Math.abs(sixWidth - wholeWidth) < 0.01 &&
          await fresh.evaluate(() => location.hash) === "#c=6",
          "a link with c=6 alone opens the whole map with empire 6 highlighted", sixPressed + ", width " + sixWidth);
    await fresh.goto("about:blank");
    await fresh.goto("file://" + page + "#x=2&y=0&c=6");
    const sixHexRow = await rowShown(fresh);
    check(sixHexRow.ID === "2" && JSON.stringify(await pressedIn(fresh)) === JSON.stringify(["p6", "p6"]),
          "a link with a hex and c=6 opens the hex chosen and empire 6 highlighted", JSON.stringify(sixHexRow));
    await fresh.goto("about:blank");
    await fresh.goto("file://" + page + "#c=5");
    check(JSON.stringify(await pressedIn(fresh)) === "[]", "a link with an empire the map does not show highlights nothing");
    await fresh.close();

    // Two fingers zoom on a phone.
    await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await tab.goto("file://" + page);
    const cdp = await tab.createCDPSession();
    const pinchBefore = await viewWidth(tab);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map((p, id) => ({ x: p[0], y: p[1], id })) });
    await touch("touchStart", [[150, 300], [240, 300]]);
    for (let k = 1; k <= 5; k++) await touch("touchMove", [[150 - 12 * k, 300], [240 + 12 * k, 300]]);
    await touch("touchEnd", []);
    const pinchAfter = await viewWidth(tab);
    check(pinchAfter < pinchBefore * 0.8, "two fingers spread apart zoom in", pinchBefore + " -> " + pinchAfter);
    // A tap shows a hex's row too: the hex nearest the middle of the view.
    const near = await hexNearTheMiddle(tab);
    await tab.touchscreen.tap(near[1], near[2]);
    const tapped = await rowShown(tab);
    check(tapped.ID === String(near[0]), "a tap shows the hex's row",
          "tapped hex " + near[0] + ", shown " + JSON.stringify(tapped));

    // The largest map, hexes a few pixels across: each hex's colour at its
    // centre, read from the canvas, on the whole map and after a zoom and
    // a drag (every 29th hex but those hatched, and those the rulers
    // cover); a click shows the row of the hex under the pointer.
    await tab.setViewport({ width: 1400, height: 1000, deviceScaleFactor: 1 });
    await tab.goto("file://" + largePage);
    const largeColours = async (label) => {
      const wrong = await tab.evaluate(`(() => {
        const drawn = ${DRAWN};
        const canvas = document.getElementById("hexes"), box = canvas.getBoundingClientRect();
        const image = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        const left = document.getElementById("left").getBoundingClientRect();
        const top = document.getElementById("top").getBoundingClientRect();
        const fills = [[0x33, 0x22, 0x88], [0x11, 0x77, 0x33], [0xCC, 0x66, 0x77], [0xDD, 0xDD, 0xDD],
                       [0xAA, 0x44, 0x99], [0x88, 0xCC, 0xEE]];
        const wrong = [];
        let seen = 0;
        for (let i = 0; i < 127 * 127; i += 29) {
          if (i % 7 === 6) continue;
          const s = drawn(i % 127, Math.floor(i / 127));
          const x = Math.round(s[0] - box.left), y = Math.round(s[1] - box.top);
          if (s[0] < left.right + 2 || s[1] < top.bottom + 2 || x >= canvas.width - 2 || y >= canvas.height - 2) continue;
          seen++;
          const at = (y * canvas.width + x) * 4, want = fills[i % 7];
          const got = [image[at], image[at + 1], image[at + 2]];
          if (!got.every((v, k) => Math.abs(v - want[k]) <= 4)) wrong.push(i + ": " + got + " for " + want);
        }
        return seen > 20 ? wrong : ["only " + seen + " hexes in view"];
      })()`);
      check(wrong.length === 0, "127 x 127, " + label + ": the hexes have their colours", wrong.slice(0, 5).join("; "));
    };
    await largeColours("the whole map");
    await numbersAgainstTheEdges(tab, "127 x 127, the whole map");
    const painted = await picture(tab);
    check(await tab.evaluate(() => {
      try {
        return WebAssembly.validate(Uint8Array.from(atob(PAINTER), (c) => c.charCodeAt(0)));
      } catch {
        return false;
      }
    }), "127 x 127: the page's painter is a module the browser runs");
    await tab.mouse.move(600, 500);
    await tab.mouse.wheel({ deltaY: -240 });
    await tab.mouse.down();
    await tab.mouse.move(650, 530, { steps: 4 });
    await tab.mouse.up();
    await largeColours("zoomed in and dragged");
    await numbersAgainstTheEdges(tab, "127 x 127, zoomed in and dragged");
    const largeTarget = await hexOnScreen(tab, 60, 70);
    await tab.mouse.click(largeTarget[0], largeTarget[1]);
    const largeRow = await rowShown(tab);
    check(largeRow.ID === String(70 * 127 + 60) && largeRow.X === "60" && largeRow.Y === "70" &&
          largeRow.PoliticalControl === ["0", "3", "6", "15", "8", "1", "9"][(70 * 127 + 60) % 7],
          "127 x 127: a click shows the row of the hex under the pointer", JSON.stringify(largeRow));
    // Zoomed in until the terrain numbers show, thousands of hexes still in
    // view: empire 3's hex at X 57, Y 70 stands out, the uncontrolled one at
    // X 59 fades with its number (X 60, selected, has the outline).
    await tab.mouse.move(600, 500);
    await tab.mouse.wheel({ deltaY: -240 });
    await new Promise((r) => setTimeout(r, 100));
    const numberBefore = await darkestNumber(59, 70);
    await tab.click("[data-c=p3]");
    const largeStanding = await colourAt(57, 70), largeFaded = await colourAt(59, 70);
    check(standsAndFades(largeStanding, largeFaded, [0xDD, 0xDD, 0xDD]),
          "127 x 127: the legend highlights an empire's hexes and fades the others",
          "empire 3's hex " + largeStanding + ", the uncontrolled one " + largeFaded);
    const numberStandingLarge = await darkestNumber(57, 70), numberFadedLarge = await darkestNumber(59, 70);
    check(numberBefore < 60 && numberStandingLarge < 60 && numberFadedLarge > 150,
          "127 x 127: the terrain numbers show when zoomed in, and fade with their hexes",
          "darkest " + numberBefore + " before, " + numberStandingLarge + " in empire 3's number, " +
          numberFadedLarge + " in the uncontrolled one's");

    // Where the browser runs no painter, the canvas draws the whole map
    // itself, in the same colours.
    await tab.goto("file://" + largeWithoutPainter);
    await largeColours("without the painter, the whole map");
    // The same picture, but for the shading of some edge pixels: a hex
    // painted at another's place (columns for rows, say) moves markers by
    // thousands of pixels.
    const drawn = await picture(tab);
    let apart = 0;
    for (let i = 0; i < painted.length; i += 3) {
      if (Math.max(...[0, 1, 2].map((k) => Math.abs(painted[i + k] - drawn[i + k]))) > 64) apart++;
    }
    check(painted.length === drawn.length && apart < painted.length / 3 / 400,
          "127 x 127: the painter and the canvas draw the same picture",
          apart + " of " + painted.length / 3 + " pixels far apart");

    // On a phone the whole map's rows are a few pixels apart: row 0's number
    // is still whole, below the column numbers.
    await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await tab.goto("file://" + largePage);
    await numbersAgainstTheEdges(tab, "127 x 127 on a phone");

    // Known answers of the geometry, worked out by hand: hexes of size 16
    // (centre to corner), flat-topped, in columns 24 apart, rows 27.71
    // apart, odd columns (negative ones too) 13.86 lower. Hex (0, 0) lies
    // at (92, 73.28) in the drawing: column -3's left corner 88 to its left
    // and row -2's top in even columns 2.5 rows (69.28) above it, each with
    // a margin of 4. Each position's colour, a little above the centre,
    // and the hex that the pointer finds at a point inside it.
    const origin = [92, 73.282];
    await tab.setViewport({ width: 1400, height: 1000, deviceScaleFactor: 1 });
    await tab.goto("file://" + aroundZero);
    const known = [
      [-3, -1, -72, -13.86, [0x33, 0x22, 0x88]], [1, -2, 24, -41.57, [0x11, 0x77, 0x33]],
      [-2, 0, -48, 0, [0xDD, 0xDD, 0xDD]], [-1, 0, -24, 13.86, [0xDD, 0xDD, 0xDD]],
      [2, 1, 48, 27.71, [0xDD, 0xDD, 0xDD]],
    ];
    for (const [x, y, dx, dy, colour] of known) {
      const s = await onScreen(tab, origin[0] + dx, origin[1] + dy - 5);
      const got = pixel(await tab.screenshot({ clip: { x: Math.round(s[0]), y: Math.round(s[1]), width: 1, height: 1 } }));
      check(got.every((v, k) => Math.abs(v - colour[k]) <= 4),
            "hex X " + x + ", Y " + y + " is drawn at (" + dx + ", " + dy + ") from hex (0, 0)", "got " + got);
    }
    const points = [[-70, -20, "X -3, Y -1"], [25, -35, "X 1, Y -2"], [-24, 20, "X -1, Y 0"],
                    [3, 4, "X 0, Y 0"], [-50, -48, "X -2, Y -2"], [40, 36, "X 2, Y 1"]];
    for (const [dx, dy, want] of points) {
      const s = await onScreen(tab, origin[0] + dx, origin[1] + dy);
      await tab.mouse.move(s[0], s[1]);
      const found = await tab.evaluate(() => document.getElementById("at").textContent);
      check(found === want, "the point (" + dx + ", " + dy + ") from hex (0, 0) lies in " + want, found);
    }
    const outline = await tab.evaluate(() => document.getElementById("o").getAttribute("points"));
    check(outline === "16.00,0.00 8.00,13.86 -8.00,13.86 -16.00,0.00 -8.00,-13.86 8.00,-13.86",
          "the chosen hex's outline is the hexagon of size 16", outline);

    // A page every player can use, on a desktop.
    await tab.setViewport({ width: 1400, height: 1000, deviceScaleFactor: 1 });
    await tab.goto("file://" + page);
    await accessibilityCheck(tab, "desktop, as the page opens");
    const smallOnDesktop = await smallTargets(tab, 24);
    check(smallOnDesktop.length === 0, "desktop: every control is at least 24 x 24 px", smallOnDesktop.join(", "));
    // The keyboard chooses the hex in the middle of the view with Enter,
    // and clears the choice with Escape; each is said once, and the
    // pointer's place is shown but never said.
    const said = () => tab.evaluate(() => document.getElementById("said").textContent);
    const nearest = await hexNearTheMiddle(tab);
    const middleHex = [nearest[0] % 20, Math.floor(nearest[0] / 20)];
    await tab.focus("#view");
    await tab.keyboard.press("Enter");
    const byKey = await rowShown(tab);
    const saidOnChoice = await said();
    check(byKey.X === String(middleHex[0]) && byKey.Y === String(middleHex[1]) &&
          saidOnChoice === "Chosen: the hex at X " + middleHex[0] + ", Y " + middleHex[1] + ".",
          "Enter on the map chooses the hex in its middle, and says so",
          JSON.stringify(byKey) + ", said " + saidOnChoice + ", middle " + middleHex);
    const elsewhere = await hexOnScreen(tab, 3, 3);
    await tab.mouse.move(elsewhere[0], elsewhere[1]);
    await tab.mouse.move(elsewhere[0] + 40, elsewhere[1] + 30, { steps: 5 });
    const pointerShown = await tab.evaluate(() => document.getElementById("at").textContent);
    const pointerHidden = await tab.evaluate(() => document.getElementById("at").closest("[aria-hidden=true]") !== null);
    check(pointerShown !== "" && pointerHidden && await said() === saidOnChoice,
          "the pointer's place is shown, not said", pointerShown + ", said " + await said());
    await accessibilityCheck(tab, "desktop, a hex chosen");
    await tab.focus("#view");
    await tab.keyboard.press("Escape");
    const cleared = await tab.evaluate(() => [document.getElementById("note").textContent,
      document.getElementById("sel").getAttribute("visibility"), document.getElementById("row").children.length]);
    check(JSON.stringify(cleared) === JSON.stringify(["Tap or click a hex to see its row.", "hidden", 0]) &&
          await said() === "No hex chosen.", "Escape clears the choice, and says so", JSON.stringify(cleared));
    // The map focused from the keyboard shows a ring of at least 2 px; a
    // screen reader reads no ruler number inside it.
    const ring = await tab.evaluate(() => {
      const view = document.getElementById("view"), style = getComputedStyle(view);
      return [view.matches(":focus-visible"), style.outlineStyle, parseFloat(style.outlineWidth)];
    });
    check(ring[0] && ring[1] === "solid" && ring[2] >= 2, "the focused map shows a ring of at least 2 px",
          JSON.stringify(ring));
    const mapTree = await tab.accessibility.snapshot({ root: await tab.$("#view"), interestingOnly: false });
    const readInMap = [];
    (function walk(node) {
      if (node.name) readInMap.push(node.name);
      (node.children || []).forEach(walk);
    })(mapTree || {});
    check(!readInMap.some((name) => /^-?\d+$/.test(name.trim())), "no ruler number is read inside the map",
          JSON.stringify(readInMap.slice(0, 12)));
    // A Go to that cannot be read is said, not only shown.
    await tab.click("#gx", { clickCount: 3 });
    await tab.keyboard.press("Backspace");
    await tab.keyboard.press("Enter");
    check(await said() === "Give X and Y as whole numbers.", "a Go to without numbers is said", await said());

    // The chosen hex's outline is black on a white halo: on a dark hex
    // (empire 0's, X 3, Y 3) white shows inside its black line, on a pale
    // one (no control, X 6, Y 3) the black line and white outside it.
    // Sampled on the top side's middle line, 13.86 units from the centre
    // (16 to a corner): the black 3 units wide on it, the white 6.
    const outlineAt = async (x, y, units) => {
      await tab.goto("about:blank");
      await tab.goto("file://" + page + "#x=" + x + "&y=" + y);
      await new Promise((r) => setTimeout(r, 300));
      const c = await hexOnScreen(tab, x, y), unit = c[2] / 32;
      return pixel(await tab.screenshot({ clip: { x: Math.round(c[0]), y: Math.round(c[1] - units * unit),
                                                   width: 1, height: 1 } }));
    };
    const white = (v) => v.every((k) => k >= 200), black = (v) => v.every((k) => k <= 60);
    const darkInside = await outlineAt(3, 3, 11.6), darkEdge = await outlineAt(3, 3, 13.86);
    const paleEdge = await outlineAt(6, 3, 13.86), paleOutside = await outlineAt(6, 3, 16.1);
    check(white(darkInside) && black(darkEdge) && black(paleEdge) && white(paleOutside),
          "the chosen hex's outline is black on a white halo, seen on a dark hex and on a pale one",
          JSON.stringify([darkInside, darkEdge, paleEdge, paleOutside]));
    await tab.goto("file://" + page);

    // The highlighted empire's borders are outlined, black on a white halo,
    // where no hex of its own lies beyond: hex (1, 0) is empire 3's, as is
    // (2, 1) beyond its lower right side; (1, 1) beyond its bottom side is
    // empire 0's. Sides are sampled at their middles: on the page's white
    // gap between hexes.
    const sideColour = async (fx, fy) => {
      const c = await hexOnScreen(tab, 1, 0), half = c[2] / 2;
      return pixel(await tab.screenshot({ clip: { x: Math.round(c[0] + fx * half), y: Math.round(c[1] + fy * half),
                                                   width: 1, height: 1 } }));
    };
    const bottomBefore = await sideColour(0, Math.sqrt(3) / 2);
    await tab.click("#legend [data-c=p3]");
    const bottomAfter = await sideColour(0, Math.sqrt(3) / 2);
    const sharedAfter = await sideColour(0.75, Math.sqrt(3) / 4);
    const sum = (c) => c[0] + c[1] + c[2];
    check(sum(bottomBefore) > 500 && bottomAfter.every((v) => v < 90) && sum(sharedAfter) > 350,
          "a highlighted empire's borders are outlined, not the sides between its own hexes",
          "bottom side " + bottomBefore + " then " + bottomAfter + ", shared side " + sharedAfter);

    // The empire chosen is kept on this device: the page opens with it
    // highlighted, unless a link names another.
    const kept = await browser.newPage();
    await kept.setViewport({ width: 1400, height: 1000, deviceScaleFactor: 1 });
    await kept.goto("file://" + page);
    const keptPressed = await kept.evaluate(() => [...document.querySelectorAll("[aria-pressed=true]")]
      .map((b) => b.getAttribute("data-c")));
    await kept.goto("about:blank");
    await kept.goto("file://" + page + "#x=2&y=0&c=6");
    const linkPressed = await kept.evaluate(() => [...document.querySelectorAll("[aria-pressed=true]")]
      .map((b) => b.getAttribute("data-c")));
    await kept.close();
    check(JSON.stringify(keptPressed) === JSON.stringify(["p3", "p3"]) &&
          JSON.stringify(linkPressed) === JSON.stringify(["p6", "p6"]),
          "the chosen empire is kept for the next opening; a link's empire goes first",
          keptPressed + " then " + linkPressed);

    // Copy link copies the address of what the page shows.
    await tab.bringToFront();
    await tab.evaluate(() => {
      window.copiedText = null;
      navigator.clipboard.writeText = (text) => { window.copiedText = text; return Promise.resolve(); };
    });
    await tab.click("#copy");
    await new Promise((r) => setTimeout(r, 400));
    const copied = await tab.evaluate(() => [window.copiedText, location.href, document.getElementById("copy").textContent]);
    check(copied[0] === copied[1] && copied[0].endsWith("#c=3") && await said() === "Link copied." && copied[2] === "Copied",
          "Copy link copies the page's address with its empire, and says so", JSON.stringify(copied));
    await tab.click("#legend [data-c=p3]");
    await tab.goto("about:blank");
    await tab.goto("file://" + page);
    check(JSON.stringify(await tab.evaluate(() => [...document.querySelectorAll("[aria-pressed=true]")].length)) === "0",
          "an empire let go is no longer kept");
    await tab.goto("file://" + largePage);
    await accessibilityCheck(tab, "127 x 127, desktop");

    // The turn shown and what changed: the page says when it was drawn in
    // the player's own time, how many hexes changed hands, each empire's
    // gain or loss, and marks the changed hexes in the Changes view; the
    // turn before can be shown, as it was.
    await tab.goto("file://" + turnsPage);
    const local = (t) => tab.evaluate((t) => new Date(t * 1000).toLocaleString(undefined,
      { dateStyle: "medium", timeStyle: "short" }), t);
    const turnWords = await tab.evaluate(() => [document.getElementById("drawnat").textContent,
      document.getElementById("summary").textContent, document.getElementById("turnname").textContent]);
    check(JSON.stringify(turnWords) === JSON.stringify([await local(1765007200) + " (your time)",
      "7 hexes changed hands, 1 more hex changed planet, starbase or presence since the turn before (" +
      await local(1765000000) + ").", "Turn 2 of 2, " + await local(1765003600) + " (newest)"]),
      "the page says when it was drawn, which turn it shows and that 7 hexes changed hands", JSON.stringify(turnWords));
    const gains = await tab.evaluate(() => [...document.querySelectorAll("table.standings tbody tr")]
      .map((tr) => [...tr.children].map((cell) => cell.textContent).join(" | ")));
    // Hexes 40 and 45 took their planets to empire 3, 42 its starbase;
    // hex 100 was empire 6's.
    check(JSON.stringify(gains) === JSON.stringify([
      "House Aranth | 42 | +7 | 9 | 1 | 42 | 84", "Empire 0 | 34 | \u22121 | 7 | 34 | 34 | 68",
      "Empire 6 | 33 | \u22121 | 5 | 0 | 33 | 66", "Empire 8 | 33 | \u22121 | 7 | 0 | 33 | 66",
      "No control | 33 | \u22121 | 6 | 0 | 33 | 66", "Other value 9 | 33 | \u22121 | 7 | 0 | 33 | 66",
      "Empire 1 | 32 | \u22122 | 6 | 0 | 32 | 64"]),
      "the standings show each empire's gain or loss since the turn before", JSON.stringify(gains));
    // Each control's hexes at every kept turn, as a table (the newest
    // first) and as a chart's lines (the oldest at the left): House
    // Aranth's grew from 35 to 42.
    await tab.click("#history summary");
    const history = await tab.evaluate(() => [[...document.querySelectorAll("table.history tr")]
      .map((tr) => [...tr.children].map((cell) => cell.textContent).join(" | ")),
    [...document.querySelectorAll("#history polyline")].map((line) => line.getAttribute("class") + " " +
      line.getAttribute("points"))]);
    check(JSON.stringify(history[0]) === JSON.stringify([
      "Turn | House Aranth | Empire 0 | Empire 6 | Empire 8 | No control | Other value 9 | Empire 1",
      "Turn 2 of 2, " + await local(1765003600) + " (newest) | 42 | 34 | 33 | 33 | 33 | 33 | 32",
      "Turn 1 of 2, " + await local(1765000000) + " | 35 | 35 | 34 | 34 | 34 | 34 | 34"]),
          "a table gives each control's hexes at each kept turn", JSON.stringify(history[0]));
    check(history[1].length === 7 && history[1][0] === "line p3 0.0,17.3 300.0,1.0",
          "the chart draws a line for each control, House Aranth's rising", JSON.stringify(history[1]));
    await accessibilityCheck(tab, "two turns, the hexes by turn open");
    // Heading navigation finds every panel, in the order they stand.
    const headings = [];
    (function walk(node) {
      if (node.role === "heading") headings.push(node.name);
      (node.children || []).forEach(walk);
    })(await tab.accessibility.snapshot());
    check(JSON.stringify(headings.slice(1)) === JSON.stringify(["Hex", "Standings", "What changed", "Hexes by turn",
                                                                "Legend", "Political control",
                                                                "Terrain (the number on each hex)", "Markers"]),
          "a screen reader's heading navigation finds each panel", JSON.stringify(headings));
    // What changed at the turn shown, hexes that changed hands first, each
    // going to its hex.
    await tab.click("#changed summary");
    const changedList = await tab.evaluate(() => [...document.querySelectorAll("ul.changes li")]
      .map((li) => li.textContent));
    check(JSON.stringify(changedList) === JSON.stringify([
      "House Aranth took X 0, Y 2 from Empire 1", "House Aranth took X 1, Y 2 from Other value 9",
      "House Aranth took X 2, Y 2 from Empire 0", "House Aranth took X 4, Y 2 from Empire 6",
      "House Aranth took X 5, Y 2 from No control", "House Aranth took X 6, Y 2 from Empire 8",
      "House Aranth took X 7, Y 2 from Empire 1", "X 0, Y 5 lost its planet"]),
          "the changes at the turn shown are listed, who took which hex from whom", JSON.stringify(changedList));
    await tab.click("ul.changes li:nth-child(4) button");
    const wentTo = await rowShown(tab);
    check(wentTo.X === "4" && wentTo.Y === "2", "an entry of the changes goes to its hex", JSON.stringify(wentTo));
    await accessibilityCheck(tab, "two turns, what changed open");
    // With a hex chosen and both turn panels open, the wheel over the side
    // panel scrolls that panel, never the page into empty space.
    await tab.click("#history summary");
    const desktopScroll = await pageScrollsPast(tab);
    check(desktopScroll.scrolled === 0 && desktopScroll.past <= 0,
          "desktop: the page never scrolls past its content", JSON.stringify(desktopScroll));
    await tab.evaluate(() => document.querySelector("aside").scrollTo(0, 0));
    await tab.click("#history summary");
    await tab.click("#changed summary");
    await tab.click("#history summary");
    await tab.click("#fit");
    // A ring inside each changed hex, black on white, sampled at the middle
    // of its top side (0.86 of the hexagon's 13.42 from its centre to the
    // middle of a side, of 16 to a corner); none in a hex that did not
    // change (X 3, Y 2, empire 3's before and after).
    // The darkest of the canvas's pixels a pixel either side of it.
    const ringAt = async (x, y) => {
      const c = await hexOnScreen(tab, x, y);
      return tab.evaluate((sx, sy) => {
        const canvas = document.getElementById("hexes"), r = canvas.getBoundingClientRect();
        const ratio = canvas.width / r.width, px = Math.round((sx - r.left) * ratio);
        const py = Math.round((sy - r.top) * ratio);
        const d = canvas.getContext("2d").getImageData(px, py - 1, 1, 3).data;
        let darkest = [255, 255, 255];
        for (let i = 0; i < d.length; i += 4) {
          if (d[i] + d[i + 1] + d[i + 2] < darkest[0] + darkest[1] + darkest[2]) darkest = [d[i], d[i + 1], d[i + 2]];
        }
        return darkest;
      }, c[0], c[1] - c[2] * 0.86 * 13.42 / 32);
    };
    const ringBefore = await ringAt(0, 2);
    const changesLook = () => tab.evaluate(() => {
      const style = getComputedStyle(document.getElementById("changes"));
      return [style.backgroundColor, style.color].join(" ");
    });
    const changesOff = await changesLook();
    await tab.click("#changes");
    const changesOn = await changesLook();
    check(changesOn !== changesOff, "Changes looks pressed while it is on", changesOff + " then " + changesOn);
    const ringChanged = await ringAt(0, 2), ringPlanet = await ringAt(0, 5), ringSame = await ringAt(3, 2);
    check(!ringBefore.every((v) => v < 90) && ringChanged.every((v) => v < 90) && ringPlanet.every((v) => v < 90) &&
          !ringSame.every((v) => v < 90),
          "the Changes view rings the hexes that changed, and only those",
          "X 0, Y 2: " + ringBefore + " then " + ringChanged + "; X 0, Y 5: " + ringPlanet + "; X 3, Y 2: " + ringSame);
    await accessibilityCheck(tab, "two turns, the Changes view");
    // The turn before: hex (0, 2) in empire 1's colour again, the standings
    // as they were, and the Hex panel says what the hex was then.
    await tab.click("#changes");
    await tab.click("#earlier");
    const olderCentre = await hexOnScreen(tab, 0, 2);
    const olderColour = pixel(await tab.screenshot({ clip: { x: Math.round(olderCentre[0]),
      y: Math.round(olderCentre[1] - olderCentre[2] * 1.5 / 32), width: 1, height: 1 } }));
    const olderWords = await tab.evaluate(() => [document.getElementById("turnname").textContent,
      document.getElementById("summary").textContent, document.getElementById("earlier").disabled,
      document.getElementById("said").textContent,
      [...document.querySelectorAll("table.standings tbody tr")].map((tr) => tr.children[0].textContent + " " +
        tr.children[1].textContent).join(", ")]);
    check(olderColour.every((v, k) => Math.abs(v - [0x88, 0xCC, 0xEE][k]) <= 4) &&
          olderWords[0] === "Turn 1 of 2, " + await local(1765000000) &&
          olderWords[1] === "The oldest turn this page keeps." && olderWords[2] === true &&
          olderWords[3] === olderWords[0] + ". " + olderWords[1] &&
          olderWords[4] === "Empire 0 35, House Aranth 35, Empire 1 34, Empire 6 34, Empire 8 34, " +
            "No control 34, Other value 9 34",
          "Earlier turn shows the turn before as it was, and says so", olderColour + " " + JSON.stringify(olderWords));
    await tab.mouse.click(olderCentre[0], olderCentre[1]);
    const thenRow = await rowShown(tab);
    check(thenRow["At the turn shown"] === "PoliticalControl 1, PlanetType 4, StarbaseType 0" && thenRow.PoliticalControl === "3",
          "the Hex panel says what a hex was at the turn shown, beside its row now", JSON.stringify(thenRow));
    // What a player reads first, with the admin's names, above the row: at
    // the turn shown, its owner then (empire 1, as the map shows it), not
    // today's.
    const aboutHex = () => tab.evaluate(() => [...document.querySelectorAll("#about dt")]
      .map((dt) => dt.textContent + ": " + dt.nextElementSibling.textContent));
    const aboutThen = await aboutHex();
    check(JSON.stringify(aboutThen) === JSON.stringify([
      "Owner: Empire 1", "Terrain: TerrainType 8192, the 13 on the map",
      "Planet: Garden world (PlanetType 4)", "Starbase: none",
      "Points: economic 1 (base 1), victory 2 (base 2), at the newest turn",
      "Owners: House Aranth at turn 2 of 2; Empire 1 at turn 1 of 2"]),
          "at an earlier turn the Hex panel names the owner, planet and starbase of that turn",
          JSON.stringify(aboutThen));
    const legendName = await tab.evaluate(() => document.querySelector("#legend [data-c=p3]").textContent);
    check(legendName === "House Aranth (Empire 3)", "the legend names empire 3 as the admin does", legendName);
    // The changes' list follows the turn shown: while it is open, and when
    // it is opened again after the turn changed, by a click or by a script.
    const changeWords = () => tab.evaluate(() => [...document.querySelectorAll("ul.changes li")]
      .map((li) => li.textContent));
    await tab.click("#changed summary");
    const oldestChanges = await changeWords();
    await tab.click("#later");
    const newestChanges = await changeWords();
    await tab.click("#changed summary");
    await tab.click("#earlier");
    await tab.evaluate(() => new Promise((done) => {
      const panel = document.getElementById("changed");
      panel.addEventListener("toggle", () => done(), { once: true });
      panel.open = true;
    }));
    const reopenedChanges = await changeWords();
    await tab.evaluate(() => { document.getElementById("changed").open = false; });
    check(JSON.stringify(oldestChanges) === JSON.stringify(["Nothing: this is the oldest turn the page keeps."]) &&
          newestChanges.length === 8 && newestChanges[0] === "House Aranth took X 0, Y 2 from Empire 1" &&
          JSON.stringify(reopenedChanges) === JSON.stringify(oldestChanges),
          "the list of changes is the turn shown's, open or opened again",
          JSON.stringify([oldestChanges, newestChanges, reopenedChanges]));
    // The turn is part of the link, by the time it was drawn: the link
    // opens that turn with the hex as it was then; a turn the page does
    // not keep is said, and the newest shown.
    await new Promise((r) => setTimeout(r, 400));
    const turnLink = await tab.evaluate(() => location.hash);
    check(turnLink === "#x=0&y=2&turn=1765000000", "a link made at an earlier turn names it", turnLink);
    const turnTab = await browser.newPage();
    await turnTab.setViewport({ width: 1400, height: 1000 });
    await turnTab.goto("file://" + turnsPage + turnLink);
    const reopened = await turnTab.evaluate(() => [document.getElementById("turnname").textContent,
      [...document.querySelectorAll("#about dt")].map((dt) => dt.textContent + ": " + dt.nextElementSibling.textContent)]);
    check(reopened[0] === "Turn 1 of 2, " + await local(1765000000) &&
          JSON.stringify(reopened[1]) === JSON.stringify(aboutThen),
          "the link reopens that turn, the hex as it was then", JSON.stringify(reopened));
    await turnTab.goto("about:blank");
    await turnTab.goto("file://" + turnsPage + "#x=0&y=2&turn=1700000000");
    const unknownTurn = await turnTab.evaluate(() => [document.getElementById("turnname").textContent,
      document.getElementById("note").textContent]);
    check(unknownTurn[0].startsWith("Turn 2 of 2, ") && unknownTurn[0].endsWith(" (newest)") &&
          unknownTurn[1] === "The link's turn (drawn " + await local(1700000000) + ") is not among the turns " +
            "this page keeps: the newest is shown. Hex at X 0, Y 2:",
          "a link to a turn the page does not keep says so and shows the newest", JSON.stringify(unknownTurn));
    // A turns' text long enough to stand in the page in pieces is read
    // whole: on the largest map, 257 of the 300 hexes given to empire 3
    // changed hands (43 were its own already), and at the older turn hex
    // (53, 0) was empire 8's.
    await turnTab.goto("about:blank");
    await turnTab.goto("file://" + largeTurnsPage);
    const largeNewest = await turnTab.evaluate(() => [document.getElementById("summary").textContent,
      [...document.querySelector("table.standings tbody tr").children].slice(0, 3).map((c) => c.textContent).join(" | ")]);
    await turnTab.goto("about:blank");
    await turnTab.goto("file://" + largeTurnsPage + "#x=53&y=0&turn=1765000000");
    const largeOlder = await turnTab.evaluate(() => [...document.querySelectorAll("#about dt")]
      .map((dt) => dt.textContent + ": " + dt.nextElementSibling.textContent)
      .filter((line) => line.startsWith("Owner")));
    check(JSON.stringify(largeNewest) === JSON.stringify(["257 hexes changed hands since the turn before (" +
      await local(1765000000) + ").", "Empire 3 | 2561 | +257"]) &&
          JSON.stringify(largeOlder) === JSON.stringify(["Owner: Empire 8",
            "Owners: Empire 3 at turn 2 of 2; Empire 8 at turn 1 of 2"]),
          "a long turns' text, kept in pieces, is read whole", JSON.stringify([largeNewest, largeOlder]));
    // From the keyboard, the turn buttons keep the focus on a control at
    // either end of the turns.
    await turnTab.goto("about:blank");
    await turnTab.goto("file://" + turnsPage);
    await turnTab.focus("#earlier");
    await turnTab.keyboard.press("Enter");
    const atOldest = await turnTab.evaluate(() => document.activeElement.id);
    await turnTab.keyboard.press("Enter");
    const atNewest = await turnTab.evaluate(() => document.activeElement.id);
    check(atOldest === "later" && atNewest === "earlier",
          "the focus goes to the other turn button when one is disabled", atOldest + ", " + atNewest);
    await turnTab.close();
    await tab.click("#later");
    const about = await aboutHex();
    check(JSON.stringify(about) === JSON.stringify([
      "Owner: House Aranth (PoliticalControl 3)", "Terrain: TerrainType 8192, the 13 on the map",
      "Planet: Garden world (PlanetType 4)", "Starbase: none", "Points: economic 1 (base 1), victory 2 (base 2)",
      "Owners: House Aranth at turn 2 of 2; Empire 1 at turn 1 of 2"]),
          "the Hex panel shows owner, terrain, planet, starbase and points first, with the admin's names, " +
          "and the owners over the kept turns",
          JSON.stringify(about));
    const backColour = pixel(await tab.screenshot({ clip: { x: Math.round(olderCentre[0]),
      y: Math.round(olderCentre[1] - olderCentre[2] * 1.5 / 32), width: 1, height: 1 } }));
    check(backColour.every((v, k) => Math.abs(v - [0x11, 0x77, 0x33][k]) <= 4),
          "Later turn shows the newest again", "" + backColour);

    // Names as long as names.txt takes wrap: the standings' numbers and the
    // legend stay in view, on a desktop and on a phone.
    for (const [width, height, phone] of [[1400, 1000, false], [390, 844, true]]) {
      await tab.setViewport({ width, height, deviceScaleFactor: phone ? 3 : 1, hasTouch: phone, isMobile: phone });
      await tab.goto("about:blank");
      await tab.goto("file://" + longNamesPage);
      const fit = await namesLeaveNumbersInView(tab);
      check(fit.ok, width + " x " + height + ": 60-character names leave the standings' numbers and the legend in view",
            JSON.stringify(fit));
    }

    // Printed: the whole map in the print box, its canvas not stretched,
    // the rulers on their hexes, the colours printed, no control shown.
    await tab.setViewport({ width: 1400, height: 1000 });
    await tab.goto("about:blank");
    await tab.goto("file://" + turnsPage + "#x=5&y=5&zoom=3&view=5,5");
    await tab.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
    await tab.emulateMediaType("print");
    await new Promise((r) => setTimeout(r, 300));
    const printed = await tab.evaluate(`(() => {
      const canvas = document.getElementById("hexes"), r = canvas.getBoundingClientRect();
      const controls = [...document.querySelectorAll("button, input")]
        .filter((e) => e.getClientRects().length > 0 && !e.closest("table.standings, ul.legend"))
        .map((e) => e.id || e.textContent);
      const zero = [...document.querySelectorAll("#top span")].filter((s) => s.textContent === "0")[0];
      const z = zero ? zero.getBoundingClientRect() : null, hex = (${DRAWN})(0, 0);
      return { stretch: (canvas.width / canvas.height) / (r.width / r.height), controls,
               ruler: z ? Math.abs(z.left + z.width / 2 - hex[0]) : null,
               whole: (${DRAWN})(19, 11)[0] < r.right && hex[0] > r.left,
               adjust: getComputedStyle(document.querySelector(".sw")).printColorAdjust };
    })()`);
    check(Math.abs(printed.stretch - 1) < 0.01 && printed.controls.length === 0 && printed.ruler !== null &&
          printed.ruler < 1.5 && printed.whole && printed.adjust === "exact",
          "printed: the whole map unstretched, the rulers on their hexes, no control, the colours printed",
          JSON.stringify(printed));
    await tab.emulateMediaType(null);
    await tab.evaluate(() => window.dispatchEvent(new Event("afterprint")));
    await new Promise((r) => setTimeout(r, 300));
    const afterPrint = await tab.evaluate(() => location.hash);
    check(afterPrint === "#x=5&y=5&zoom=3&view=5,5", "after printing the view is as it was", afterPrint);

    // A browser set to dark gets a dark page, whose texts pass the same
    // contrast rules, with the turns, the long names and a hex chosen.
    await tab.setViewport({ width: 1400, height: 1000 });
    await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
    await tab.goto("about:blank");
    await tab.goto("file://" + longNamesPage + "#x=0&y=2");
    const grounds = await tab.evaluate(() => [document.body, document.querySelector("aside")].map((e) => {
      const style = getComputedStyle(e), light = (c) => {
        const v = c.match(/\d+/g).slice(0, 3).map(Number);
        return (0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]) / 255;
      };
      return [light(getComputedStyle(document.body).backgroundColor), light(style.color)];
    }));
    check(grounds.every(([ground, text]) => ground < 0.1 && text > 0.8),
          "a browser set to dark gets light text on a dark page", JSON.stringify(grounds));
    await accessibilityCheck(tab, "dark, two turns, a hex chosen");
    await tab.emulateMediaFeatures([]);

    // And on a phone: every control a finger's size, in each state.
    await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await tab.goto("file://" + page);
    await accessibilityCheck(tab, "phone, as the page opens");
    const phoneHex = await hexOnScreen(tab, 4, 4);
    await tab.touchscreen.tap(phoneHex[0], phoneHex[1]);
    await accessibilityCheck(tab, "phone, after a tap");
    await tab.tap("#standings summary");
    await tab.tap("#legend summary");
    await new Promise((r) => setTimeout(r, 200));
    await accessibilityCheck(tab, "phone, the standings and legend open");
    const phoneScroll = await pageScrollsPast(tab);
    check(phoneScroll.scrolled === 0 && phoneScroll.past <= 0,
          "phone: the page never scrolls past its content", JSON.stringify(phoneScroll));
    const smallOnPhone = await smallTargets(tab, 44);
    check(smallOnPhone.length === 0, "phone: every control is at least 44 x 44 px", smallOnPhone.join(", "));
    // The turn bar on a phone keeps its height, and ◀ and ▶ their row, at
    // every turn (the newest turn's label is the longest), also on a small
    // phone.
    await tab.setViewport({ width: 320, height: 640, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await tab.goto("about:blank");
    await tab.goto("file://" + turnsPage);
    const turnBar = () => tab.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      return [Math.round(box("turnbar").height), Math.round(box("earlier").top), Math.round(box("later").top)];
    });
    const barAtNewest = await turnBar();
    await tab.tap("#earlier");
    const barAtOldest = await turnBar();
    check(barAtNewest[1] === barAtNewest[2] && JSON.stringify(barAtNewest) === JSON.stringify(barAtOldest),
          "phone: the turn bar keeps its height, with both buttons on its row",
          JSON.stringify(barAtNewest) + " then " + JSON.stringify(barAtOldest));
    // A finger decides, not the width: a tablet, and a phone on its side,
    // with the turns shown and a hex chosen.
    for (const [width, height] of [[820, 1180], [844, 390]]) {
      await tab.setViewport({ width, height, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
      await tab.goto("about:blank");
      await tab.goto("file://" + turnsPage + "#x=0&y=2");
      await tab.evaluate(() => { document.getElementById("standings").open = true;
        document.getElementById("legend").open = true; });
      await new Promise((r) => setTimeout(r, 200));
      const small = await smallTargets(tab, 44);
      check(small.length === 0, width + " x " + height + " by touch: every control is at least 44 x 44 px",
            small.join(", "));
    }
    await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await tab.goto("about:blank");
    await tab.goto("file://" + page + "#x=7&y=10");
    await accessibilityCheck(tab, "phone, from a link that names a hex");
    await tab.goto("file://" + largePage);
    await accessibilityCheck(tab, "127 x 127, phone");
    // There the whole map's hexes are a few pixels across: a tap first
    // zooms in where it landed, without choosing; the next chooses the hex
    // under the finger.
    const bigWholeWidth = await viewWidth(tab);
    const aim = await tab.evaluate(() => {
      const r = document.getElementById("view").getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    });
    await tab.touchscreen.tap(aim[0], aim[1]);
    await new Promise((r) => setTimeout(r, 200));
    const afterFirstTap = [await viewWidth(tab), await rowShown(tab), await tab.evaluate(() =>
      document.getElementById("said").textContent)];
    // The hex nearest the finger as the zoomed map shows it (choosing it
    // then opens the panel below, which moves the map).
    const underFinger = await tab.evaluate(`(() => {
      const drawn = ${DRAWN};
      let best = null;
      for (let y = 0; y < 127; y++) {
        for (let x = 0; x < 127; x++) {
          const s = drawn(x, y), d = Math.hypot(s[0] - ${aim[0]}, s[1] - ${aim[1]});
          if (!best || d < best[2]) best = [x, y, d, s[2]];
        }
      }
      return best;
    })()`);
    await tab.touchscreen.tap(aim[0], aim[1]);
    await new Promise((r) => setTimeout(r, 200));
    const chosenByTap = await rowShown(tab);
    check(afterFirstTap[0] < bigWholeWidth / 2 && Object.keys(afterFirstTap[1]).length === 0 &&
          afterFirstTap[2] === "Zoomed in where you tapped: tap the hex to choose it." &&
          underFinger[3] >= 28 && chosenByTap.X === String(underFinger[0]) && chosenByTap.Y === String(underFinger[1]),
          "127 x 127 on a phone: a tap zooms in where it landed, the next chooses the hex there",
          JSON.stringify([bigWholeWidth, afterFirstTap, chosenByTap.X, chosenByTap.Y, underFinger]));
  } catch (e) {
    check(false, "the page could be driven", e.stack);
  } finally {
    await browser.close();
  }
  console.log(failures === 0 ? "all checks passed" : failures + " checks failed");
  process.exit(failures === 0 ? 0 : 1);
})();
