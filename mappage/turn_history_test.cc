#include "mappage/turn_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TurnHex hex(const char* control, const char* planet, const char* starbase) {
  return TurnHex{true, control, planet, starbase};
}

// Two places, X 0 and 1 of row 0, at two turns: at the older one place 1
// was empire 0's, without a planet.
TurnHistory twoTurns() {
  TurnHistory h;
  h.box = TurnBox{0, 1, 0, 0};
  h.newest = {hex("0", "0", "2"), hex("3", "4", "0")};
  KeptTurn newest;
  newest.drawnAt = 1765000000;
  newest.fingerprint = "0123456789abcdef";
  newest.standings = {{"0", 1, 0, 1, 5, 10}, {"3", 1, 1, 0, 5, 10}};
  KeptTurn older;
  older.drawnAt = 1764990000;
  older.fingerprint = "fedcba9876543210";
  older.standings = {{"0", 2, 0, 1, 10, 20}};
  older.differences = {{1, hex("0", "0", "0")}};
  h.turns = {newest, older};
  return h;
}

// The text a page holds, in version 2 or as version 1 wrote it: per place
// the numbers of its control, planet and starbase texts in their lists
// (from 1; 0 for no hex), one digit of 62 each while a list holds fewer
// than 62 texts; an older turn's places by their number and their three
// numbers: in version 2 the number in one digit of 62 while the box holds
// no more than 62 places, in version 1 in decimal with a ":" and a blank.
std::string twoTurnsText(const char* version, const char* was) {
  return std::string(
             "<script type=\"text/plain\" id=\"turns\">\n"
             "zelkor-turns ") +
         version +
         "\n"
         "box 0 1 0 0\n"
         "controls 0 3\n"
         "planets 0 4\n"
         "starbases 2 0\n"
         "places 111222\n"
         "turn 1765000000 0123456789abcdef\n"
         "stand 0 1 0 1 5 10\n"
         "stand 3 1 1 0 5 10\n"
         "turn 1764990000 fedcba9876543210\n"
         "stand 0 2 0 1 10 20\n"
         "was " +
         was +
         "\n"
         "</script>";
}
const std::string kTwoTurnsText = twoTurnsText("2", "1112");
const std::string kTwoTurnsTextOne = twoTurnsText("1", "1:112");

void expectSame(const TurnHistory& a, const TurnHistory& b) {
  EXPECT_TRUE(a.box == b.box);
  EXPECT_EQ(a.newest, b.newest);
  ASSERT_EQ(a.turns.size(), b.turns.size());
  for (size_t i = 0; i < a.turns.size(); ++i) {
    EXPECT_EQ(a.turns[i].drawnAt, b.turns[i].drawnAt) << i;
    EXPECT_EQ(a.turns[i].fingerprint, b.turns[i].fingerprint) << i;
    ASSERT_EQ(a.turns[i].standings.size(), b.turns[i].standings.size()) << i;
    for (size_t s = 0; s < a.turns[i].standings.size(); ++s) {
      const TurnStanding& x = a.turns[i].standings[s];
      const TurnStanding& y = b.turns[i].standings[s];
      EXPECT_EQ(x.control, y.control);
      EXPECT_EQ(x.hexes, y.hexes);
      EXPECT_EQ(x.planets, y.planets);
      EXPECT_EQ(x.starbases, y.starbases);
      EXPECT_EQ(x.economy, y.economy);
      EXPECT_EQ(x.victory, y.victory);
    }
    EXPECT_EQ(a.turns[i].differences, b.turns[i].differences) << i;
  }
}

TEST(TurnHistoryTest, WrittenAsTheNextRunAndThePageReadIt) {
  EXPECT_EQ(kTwoTurnsText, turnHistoryElement(twoTurns()));
  const auto read =
      readTurnHistory(std::string("<p>a page</p>\n") + kTwoTurnsText + "\n");
  ASSERT_TRUE(read.ok());
  ASSERT_TRUE(read.value().has_value());
  expectSame(twoTurns(), *read.value());
}

// A page that the version before wrote: its turns read the same, and go on
// in the newer text.
TEST(TurnHistoryTest, APageOfTheVersionBeforeIsReadAndWrittenAnew) {
  const auto read = readTurnHistory(std::string("<p>a page</p>\n") +
                                    kTwoTurnsTextOne + "\n");
  ASSERT_TRUE(read.ok());
  ASSERT_TRUE(read.value().has_value());
  expectSame(twoTurns(), *read.value());
  EXPECT_EQ(kTwoTurnsText, turnHistoryElement(*read.value()));
}

// A place's number in an older turn takes as few digits of 62 as hold
// every place of the box: 62 places one digit, 63 two, 3,844 two, 3,875
// three.
TEST(TurnHistoryTest, APlaceTakesTheDigitsItsBoxNeeds) {
  struct Case {
    TurnBox box;
    size_t digits;
    const char* lastWas;  // the older turn, the last place differing
  };
  const Case kCases[] = {
      {TurnBox{0, 61, 0, 0}, 1, "was z111\n"},
      {TurnBox{0, 62, 0, 0}, 2, "was 10111\n"},
      {TurnBox{0, 61, 0, 61}, 2, "was zz111\n"},
      {TurnBox{0, 30, 0, 124}, 3, "was 10U111\n"},
      {TurnBox{0, 126, 0, 126}, 3, "was 4C8111\n"},
  };
  for (const Case& c : kCases) {
    const size_t places = c.box.places();
    TurnHistory h;
    h.box = c.box;
    h.newest.assign(places, TurnHex{});
    KeptTurn newest, older;
    newest.drawnAt = 2;
    newest.fingerprint = "0123456789abcdef";
    older.drawnAt = 1;
    older.fingerprint = "fedcba9876543210";
    older.differences = {{places - 1, hex("0", "0", "0")}};
    h.turns = {newest, older};
    EXPECT_EQ(c.digits, turnDigitWidths(h).place) << places;
    const std::string text = turnHistoryElement(h);
    EXPECT_NE(std::string::npos, text.find(c.lastWas)) << places;
    const auto read = readTurnHistory(text);
    ASSERT_TRUE(read.ok() && read.value()) << places;
    expectSame(h, *read.value());
  }
}

// A list of 61 texts takes one digit of 62 per number (0 stands for no
// hex); of 62, two; a place's three numbers each as wide as their own list
// needs, as written and as the page's script is told.
TEST(TurnHistoryTest, EachNumberTakesTheDigitsItsListNeeds) {
  for (const size_t controls : {61u, 62u}) {
    TurnHistory h;
    h.box = TurnBox{0, static_cast<long>(controls) - 1, 0, 0};
    for (size_t i = 0; i < controls; ++i) {
      h.newest.push_back(hex(std::to_string(i).c_str(), "0", "0"));
    }
    KeptTurn turn;
    turn.drawnAt = 1765000000;
    turn.fingerprint = "0123456789abcdef";
    h.turns = {turn};
    const TurnDigitWidths w = turnDigitWidths(h);
    EXPECT_EQ(controls == 61 ? 1u : 2u, w.control) << controls;
    EXPECT_EQ(1u, w.planet);
    EXPECT_EQ(1u, w.starbase);
    // The last place's numbers: control 61 or 62, planet 1, starbase 1.
    const std::string text = turnHistoryElement(h);
    const std::string last = controls == 61 ? "z11\n" : "1011\n";
    const size_t places = text.find("places ");
    ASSERT_NE(std::string::npos, places);
    EXPECT_EQ(last, text.substr(text.find('\n', places) - last.size() + 1,
                                last.size()))
        << controls;
  }
}

// Texts from the webmap are whatever a web page may have written: each is
// one word that cannot end the script, and reads back as it was.
TEST(TurnHistoryTest, AnyTextIsOneSafeWord) {
  TurnHistory h = twoTurns();
  h.newest[0] = hex("</script>", "", "a b%~");
  h.turns[0].standings[0].control = "</script>";
  const std::string text = turnHistoryElement(h);
  EXPECT_NE(std::string::npos,
            text.find("controls %3C%2Fscript%3E 3 0\n"
                      "planets ~ 4 0\n"
                      "starbases a%20b%25%7E 0\n"));
  // No "<" but the element's own two.
  EXPECT_EQ(0u, text.find('<'));
  EXPECT_EQ(text.size() - 9, text.find('<', 1));
  const auto read = readTurnHistory(text);
  ASSERT_TRUE(read.ok() && read.value());
  expectSame(h, *read.value());
}

// A page whose turns cannot be read, and where and why.
struct UnreadableTurns {
  const char* name;
  std::string page;
  TurnTextFault::Kind kind;
  size_t line;
};

void expectEachUnreadable(const std::vector<UnreadableTurns>& cases) {
  for (const UnreadableTurns& c : cases) {
    const auto read = readTurnHistory(c.page);
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(c.kind, read.failure().kind) << c.name;
    EXPECT_EQ(c.line, read.failure().line) << c.name;
  }
}

// A long text goes into the page in pieces of 4,096 characters, each after
// the first in an element of class "turns" on the next line; the pieces
// read as one text, and so does a page that holds it in #turns alone, as
// pages were written before the pieces.
TEST(TurnHistoryTest, ALongTextIsWrittenInPiecesAndReadWhole) {
  // 1,400 places, each empire 0's: a places line of 4,200 digits, the
  // first 4,027 of them in the first piece after 69 characters before.
  TurnHistory h;
  h.box = TurnBox{0, 99, 0, 13};
  h.newest.assign(1400, hex("0", "0", "0"));
  KeptTurn turn;
  turn.drawnAt = 1765000000;
  turn.fingerprint = "0123456789abcdef";
  h.turns = {turn};
  const std::string opening =
      "<script type=\"text/plain\" id=\"turns\">\n"
      "zelkor-turns 2\nbox 0 99 0 13\ncontrols 0\nplanets 0\nstarbases 0\n"
      "places ";
  const std::string next =
      "</script>\n<script type=\"text/plain\" class=\"turns\">";
  const std::string end = "\nturn 1765000000 0123456789abcdef\n</script>";
  const std::string pieces =
      opening + std::string(4027, '1') + next + std::string(173, '1') + end;
  EXPECT_EQ(pieces, turnHistoryElement(h));
  const std::string whole = opening + std::string(4200, '1') + end;
  for (const std::string& page : {pieces, whole}) {
    const auto read = readTurnHistory("<p>a page</p>\n" + page + "\n</body>");
    ASSERT_TRUE(read.ok() && read.value()) << page.size();
    expectSame(h, *read.value());
  }

  using Kind = TurnTextFault::Kind;
  const std::vector<UnreadableTurns> kCases = {
      {"the last piece without its end",
       opening + std::string(4027, '1') + next + std::string(173, '1'),
       Kind::kNotClosed, 0},
      // Only a piece right after the one before continues the text.
      {"a piece apart from the one before",
       opening + std::string(4027, '1') + "</script>\n<p></p>" +
           next.substr(10) + std::string(173, '1') + end,
       Kind::kPlaces, 6},
  };
  expectEachUnreadable(kCases);
}

TEST(TurnHistoryTest, PagesWithoutTurnsAndTurnsThatCannotBeRead) {
  const auto none = readTurnHistory("<html><body>an older page</body></html>");
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.value().has_value());

  using Kind = TurnTextFault::Kind;
  const std::string opening =
      "<script type=\"text/plain\" id=\"turns\">\nzelkor-turns ";
  const std::string lists =
      "\nbox 0 1 0 0\ncontrols 0 3\nplanets 0 4\nstarbases 2 0\n";
  const std::string head = opening + "2" + lists;
  const std::string headOne = opening + "1" + lists;
  const std::string turns =
      "places 111222\nturn 2 0123456789abcdef\nturn 1 0123456789abcdef\n";
  const std::vector<UnreadableTurns> kCases = {
      {"another version", opening + "3\n</script>", Kind::kVersion, 1},
      {"a version of two digits", opening + "12\n</script>", Kind::kVersion,
       1},
      {"no end", head + "places 111222\n", Kind::kNotClosed, 0},
      {"a line of nothing known",
       head + "places 111222\nhello\n</script>", Kind::kLine, 7},
      {"a box beyond the webmap's range",
       opening + "2\nbox 0 300 0 0\n</script>", Kind::kNumber, 2},
      {"too few places", head + "places 11122\n</script>", Kind::kPlaces, 6},
      {"a text beyond its list", head + "places 113222\n</script>",
       Kind::kPlaces, 6},
      {"half a hex", head + "places 102222\n</script>", Kind::kPlaces, 6},
      {"a digit of no number", head + "places 11!222\n</script>",
       Kind::kPlaces, 6},
      {"a standing before any turn",
       head + "places 111222\nstand 0 1 0 1 5 10\n</script>",
       Kind::kOutOfPlace, 7},
      {"the newest turn with differences",
       head + "places 111222\nturn 1 0123456789abcdef\nwas 1112\n</script>",
       Kind::kOutOfPlace, 8},
      {"a place beyond the box", head + turns + "was 2112\n</script>",
       Kind::kNumber, 9},
      {"places out of order", head + turns + "was 11120222\n</script>",
       Kind::kNumber, 9},
      {"a place twice", head + turns + "was 01120222\n</script>",
       Kind::kNumber, 9},
      {"a place of no digit", head + turns + "was !112\n</script>",
       Kind::kNumber, 9},
      {"a place cut short", head + turns + "was 1112022\n</script>",
       Kind::kPlaces, 9},
      {"a place's hex beyond its list", head + turns + "was 1113\n</script>",
       Kind::kPlaces, 9},
      {"places with a blank between",
       head + turns + "was 1112 0222\n</script>", Kind::kNumber, 9},
      {"a blank and nothing after it", head + turns + "was \n</script>",
       Kind::kNumber, 9},
      {"differences twice for one turn",
       head + turns + "was 1112\nwas 0222\n</script>", Kind::kOutOfPlace, 10},
      // The version before: a place's number in decimal, ":" and its
      // hex, a blank between.
      {"the version before: a place beyond the box",
       headOne + turns + "was 2:112\n</script>", Kind::kNumber, 9},
      {"the version before: places out of order",
       headOne + turns + "was 1:112 0:222\n</script>", Kind::kNumber, 9},
      {"the version before: a place without its hex",
       headOne + turns + "was 1:11\n</script>", Kind::kNumber, 9},
      {"the version before: its places as the newer version writes them",
       headOne + turns + "was 1112\n</script>", Kind::kNumber, 9},
      {"the newer version: places as the version before wrote them",
       head + turns + "was 1:112\n</script>", Kind::kPlaces, 9},
      {"a drawing time of nineteen nines",
       head + "places 111222\nturn 9999999999999999999 0123456789abcdef\n"
              "</script>",
       Kind::kNumber, 7},
      {"a standing past the whole numbers",
       head +
           "places 111222\nturn 1 0123456789abcdef\n"
           "stand 0 9999999999999999999 0 1 5 10\n</script>",
       Kind::kNumber, 8},
      {"a fingerprint of another length",
       head + "places 111222\nturn 2 0123\n</script>", Kind::kNumber, 7},
      {"an escape of no byte",
       opening + "2\nbox 0 1 0 0\ncontrols %G1\n</script>", Kind::kValue, 3},
      {"no turn", head + "places 111222\n</script>", Kind::kMissing, 0},
      {"a second box", head + "box 0 1 0 0\n</script>", Kind::kOutOfPlace, 6},
  };
  expectEachUnreadable(kCases);
}

TEST(TurnHistoryTest, ATurnIsAddedOnlyWhenTheWebmapDiffers) {
  const TurnBox box{0, 1, 0, 0};
  const std::vector<TurnStanding> standings = {{"3", 2, 1, 0, 10, 20}};
  const CarriedTurns first =
      carryTurnsForward(std::nullopt, box, {hex("3", "4", "0"), TurnHex{}},
                        "1111111111111111", standings, 100);
  EXPECT_EQ(TurnsCarried::kFirst, first.how);
  ASSERT_EQ(1u, first.history.turns.size());

  // The same rows: the turns stay as they were, drawn when they were.
  const CarriedTurns same =
      carryTurnsForward(first.history, box, {hex("3", "4", "0"), TurnHex{}},
                        "1111111111111111", standings, 200);
  EXPECT_EQ(TurnsCarried::kSame, same.how);
  ASSERT_EQ(1u, same.history.turns.size());
  EXPECT_EQ(100, same.history.turns[0].drawnAt);

  // Other rows: a new turn, and the one before keeps where it differed.
  const CarriedTurns next = carryTurnsForward(
      same.history, box, {hex("5", "4", "0"), hex("5", "0", "0")},
      "2222222222222222", {{"5", 2, 1, 0, 10, 20}}, 300);
  EXPECT_EQ(TurnsCarried::kAdded, next.how);
  ASSERT_EQ(2u, next.history.turns.size());
  EXPECT_EQ(300, next.history.turns[0].drawnAt);
  EXPECT_EQ(100, next.history.turns[1].drawnAt);
  const std::vector<std::pair<size_t, TurnHex>> was = {
      {0, hex("3", "4", "0")}, {1, TurnHex{}}};
  EXPECT_EQ(was, next.history.turns[1].differences);
  EXPECT_EQ("3", next.history.turns[1].standings.at(0).control);

  // Another size: afresh.
  const CarriedTurns resized = carryTurnsForward(
      next.history, TurnBox{0, 2, 0, 0}, std::vector<TurnHex>(3),
      "3333333333333333", {}, 400);
  EXPECT_EQ(TurnsCarried::kSizeChanged, resized.how);
  EXPECT_EQ(1u, resized.history.turns.size());
}

// The newest 50 turns at most, and no more than 400 KB of them: the
// oldest go first.
// The turns after so many in which every place of box changed hands
// between empires 0 and 1.
TurnHistory turnsOfChangingHands(const TurnBox& box, int turns) {
  std::optional<TurnHistory> kept;
  for (int turn = 0; turn < turns; ++turn) {
    const std::string control = std::to_string(turn % 2);
    kept = carryTurnsForward(
               kept, box,
               std::vector<TurnHex>(box.places(),
                                    hex(control.c_str(), "0", "0")),
               std::string(15, '0') + control, {}, turn)
               .history;
  }
  return *kept;
}

TEST(TurnHistoryTest, TheOldestTurnsGoFirst) {
  const std::optional<TurnHistory> kept =
      turnsOfChangingHands(TurnBox{0, 0, 0, 0}, 60);
  ASSERT_EQ(50u, kept->turns.size());
  EXPECT_EQ(59, kept->turns.front().drawnAt);
  EXPECT_EQ(10, kept->turns.back().drawnAt);

  // Every hex of the largest map changing hands every turn.
  const TurnHistory large = turnsOfChangingHands(TurnBox{0, 126, 0, 126}, 10);
  EXPECT_LE(turnHistoryElement(large).size(), kLargestTurnText + 64);
  EXPECT_GE(large.turns.size(), 2u);
  EXPECT_LT(large.turns.size(), 10u);
}

}  // namespace
