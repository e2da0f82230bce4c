  // The map page's script, part "geometry": where hexes lie on the drawing,
  // and which hex lies under a point. The parts in mappage/script/ are joined
  // into one script inside one function, in the order that CMakeLists.txt
  // gives (cmake/join_script.cmake), and share its names.

  // Where hexes lie, said here alone: flat-topped hexagons of size S
  // (centre to corner) in columns 1.5 S apart and rows R3 apart, odd
  // columns half a row lower, hex (0, 0)'s centre at ORIGIN in the drawing.
  // Everything else on the page that places a hex or finds one asks these
  // functions: the canvas's paths, the painter (given each column's and
  // row's place on the canvas), the rulers, the view a link names and the
  // hex under the pointer.
  var S = 16, R3 = S * Math.sqrt(3), ORIGIN = [0, 0];
  // The point of column c and row r of an even column, either a fraction
  // for a point between them; and the column and row of a point.
  function gridPoint(c, r) { return [ORIGIN[0] + 1.5 * S * c, ORIGIN[1] + R3 * r]; }
  function gridAt(px, py) { return [(px - ORIGIN[0]) / (1.5 * S), (py - ORIGIN[1]) / R3]; }
  function centre(x, y) { return gridPoint(x, y + 0.5 * (x & 1)); }
  // The drawing's box [left, top, right, bottom] that the hexes of columns
  // c0 ... c1 and rows r0 ... r1 lie in: from the top of row r0 in an even
  // column to the bottom of row r1 in an odd one.
  function extent(c0, c1, r0, r1) {
    return [gridPoint(c0, 0)[0] - S, gridPoint(0, r0 - 0.5)[1], gridPoint(c1, 0)[0] + S, gridPoint(0, r1 + 1)[1]];
  }
  // The hex whose centre is nearest the point (the pixel-to-hex rule for
  // hexagons), among the columns and rows around it; null beyond S of
  // every centre.
  function hexAt(mx, my) {
    var g = gridAt(mx, my), c = Math.round(g[0]), r = Math.round(g[1]), best = null, bd = S * S;
    for (var x = c - 1; x <= c + 1; x++) {
      for (var y = r - 1; y <= r + 1; y++) {
        var p = centre(x, y), d = (p[0] - mx) * (p[0] - mx) + (p[1] - my) * (p[1] - my);
        if (d <= bd) { bd = d; best = [x, y]; }
      }
    }
    return best;
  }
  // The chosen hex's outline: its hexagon's corners around the centre.
  document.getElementById("o").setAttribute("points", [0, 1, 2, 3, 4, 5].map(function (i) {
    return (S * Math.cos(Math.PI / 3 * i)).toFixed(2) + "," + (S * Math.sin(Math.PI / 3 * i)).toFixed(2);
  }).join(" "));
  // The drawing holds every hex with a margin of 4 around them: hex (0, 0)
  // is placed so that the topmost and leftmost hexes lie against it. Per
  // column, its first and last hex are its highest and lowest.
  var WIDTH = 0, HEIGHT = 0;
  (function () {
    var box = null;
    // Each column is read from its ends inwards: a whole column in two
    // looks, where reading every place, once as the page opened, took a
    // big map some milliseconds.
    function holds(x, y) { return kinds[(y - M.y[0]) * ACROSS + x - M.x[0]] >= 0; }
    for (var x = M.x[0]; x <= M.x[1]; x++) {
      var first = M.y[0], last = M.y[1];
      while (first <= last && !holds(x, first)) first++;
      while (last > first && !holds(x, last)) last--;
      if (first > last) continue;
      var a = centre(x, first), b = centre(x, last), e = [a[0] - S, a[1] - R3 / 2, b[0] + S, b[1] + R3 / 2];
      box = box ? [Math.min(box[0], e[0]), Math.min(box[1], e[1]), Math.max(box[2], e[2]), Math.max(box[3], e[3])] : e;
    }
    if (!box) return;
    ORIGIN = [4 - box[0], 4 - box[1]];
    WIDTH = box[2] - box[0] + 8; HEIGHT = box[3] - box[1] + 8;
  })();
