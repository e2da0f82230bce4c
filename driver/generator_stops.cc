/*
 * Turns the facts that game database loading, map decoding and the webmap work report into the
 * text of a Stop: an exit status, the console lines and, for some stops, a prompt. Each public
 * builder picks the status and builds its lines from the fields of one fact struct. webmapStop
 * looks at which alternative of WebmapStop it holds and hands it to one of three builders.
 * continuationLines wraps the longer explanations that follow a "Fatal:" line. Nothing is shared
 * between calls, and they can be made in any order.
 */
#include "driver/generator_stops.h"

#include "config/exit_status.h"
#include "gamedb/object_layout.h"
#include "platform/file_facts.h"
#include "webmap/webmap_preparation.h"

namespace {

// At most this many of the objects that stopped a drop are named.
constexpr size_t kOthersNamed = 5;

// Shared by damagedText and surplusHexObjectsLine so that a map size reads the same in both;
// negative values keep their sign, giving "-2 rows x -3 columns".
std::string mapSize(int32_t rows, int32_t columns) {
  return std::to_string(rows) + " rows x " + std::to_string(columns) +
         " columns";
}

// Each Kind reads only the fields that its case needs. Every case but the last two goes through
// the file length or map size held in d.
std::string damagedText(const std::string& path,
                        const DamagedGameDatabase& d) {
  using Kind = DamagedGameDatabase::Kind;
  const std::string size = std::to_string(d.fileLength);
  switch (d.kind) {
    case Kind::kNoGameObjects:
      return "Fatal:  " + path +
             " is not a game database: it holds neither a map description "
             "nor a single hex object. Nothing was written.\n";
    // The two offsets come from object_layout.h; with a 52-byte file the text ends "(bytes 48 and
    // 52)", the columns offset first.
    case Kind::kNoMapDescription:
      return "Fatal:  No map description found in the game database, and "
             "its " +
             size + " bytes are too few to hold the map size (bytes " +
             std::to_string(kColumnsOffset) + " and " +
             std::to_string(kRowsOffset) + ").\n";
    // For a description at offset 160 whose map size needs byte 212, in a file of 200 bytes, the
    // text names all three numbers.
    case Kind::kMapSizePastEnd:
      return "Fatal:  The map description at byte offset " +
             std::to_string(d.mapDescription) +
             " runs past the end of the game database: its map size needs "
             "byte " +
             std::to_string(d.mapSizeByte) + ", the file has " + size +
             " bytes.\n";
    case Kind::kNoRowsOrColumns:
      return "Fatal:  The game database gives a map of " +
             mapSize(d.rows, d.columns) +
             ", but a map has at least one row and one column. Nothing was "
             "written.\n";
    // For 4 hex objects under a map of 2 rows x 3 columns, hexesNeeded is 6.
    case Kind::kTooFewHexObjects:
      return "Fatal:  The game database holds " + std::to_string(d.hexObjects) +
             " hex objects, but its map of " + mapSize(d.rows, d.columns) +
             " needs " + std::to_string(d.hexesNeeded) + ".\n";
    // hexLastByte is the highest byte the object's fields use, so a file of 531 bytes lacks byte
    // 531 and the object at 403 is cut off.
    case Kind::kHexObjectPastEnd:
      return "Fatal:  Hex object " + std::to_string(d.hex) +
             " at byte offset " + std::to_string(d.hexPosition) +
             " runs past the end of the game database: its fields reach "
             "byte " +
             std::to_string(d.hexLastByte) + ", the file has " + size +
             " bytes.\n";
  }
  // The switch returns in every named Kind; only a value outside them reaches this empty text.
  return "";
}

// If the lookup worked, lists up to kOthersNamed of the other objects and counts the rest (8
// others: five names, then " and 3 more"). If it failed, lookupError is reported instead. Both
// forms end with the same two indented lines.
Stop notAWebmapStop(const NotAWebmapDatabase& e) {
  const std::string name = "'" + e.database + "'";
  std::string text;
  if (e.lookupError.empty()) {
    text = "Fatal:  The database " + name + " holds more than the webmap: ";
    for (size_t i = 0; i < e.others.size() && i < kOthersNamed; ++i) {
      text += (i > 0 ? ", " : "") + e.others[i];
    }
    if (e.others.size() > kOthersNamed) {
      text += " and " + std::to_string(e.others.size() - kOthersNamed) + " more";
    }
    text += ".\n";
  } else {
    text = "Fatal:  Could not look up what the database " + name +
           " holds: " + e.lookupError + "\n";
  }
  // This stop shares its exit status with statementsFailedStop, so both stops look the same to
  // whatever reads the status.
  return {kExitStatementsFailed,
          text +
              "        Nothing was dropped or written. Name a database of the "
              "webmap's own in\n"
              "        config.txt, or move everything else out of " +
              name + ".\n"};
}

// What a server lost during the upload (gone, or refusing connections)
// left in the webmap, and what to do.
std::string uploadCutShortLines(const HexesWritten& upload) {
  // An upload that never began adds nothing: the webmap is as before.
  if (!upload.begun) return "";
  const std::string total = std::to_string(upload.total);
  const std::string again =
      " Run the tool again once it can connect: the next run writes every "
      "hex.";
  // Every hex landed, but the map description row, which is written last, did not.
  if (upload.written == upload.total) {
    return continuationLines("This run had written all " + total +
                             " hexes, but not the map description row, when "
                             "it could no longer connect." +
                             again);
  }
  const std::string written = "This run had written " +
                              std::to_string(upload.written) + " of " + total +
                              " hexes when it could no longer connect: ";
  // inserting means the webmap tables were created in this run, so they hold only the hexes
  // written so far; otherwise rows were updated in place and the map mixes two turns.
  if (upload.inserting) {
    return continuationLines(written +
                             "the webmap, made anew in this run, holds only "
                             "those, and web pages show an incomplete map." +
                             again);
  }
  return continuationLines(written +
                           "the webmap now mixes this turn and the last, and "
                           "web pages show it so." +
                           again);
}

}  // namespace

// Two paths appear: the "Path:" line shows the path as config.txt gave it, and the explanation
// shows the whole path and the whole config.txt path through keptWhole. The first two lines are
// fixed text. The explanation depends on why, and the stop waits for a key after kPressAnyKey.
Stop unreadableGameDatabaseStop(const UnreadableGameDatabase& unreadable,
                                const std::string& configurationFile,
                                int wordsInFile) {
  using Why = UnreadableGameDatabase::Why;
  // "X, the path that /srv/quarrion/config.txt names"
  const std::string named = keptWhole(unreadable.wholePath) +
                            ", the path that " + keptWhole(configurationFile) +
                            " names";
  std::string why;
  switch (unreadable.why) {
    case Why::kMissing:
      why = "Nothing is at " + named +
            ". Write the game database's path as the first word of "
            "config.txt: whole, or from the folder of config.txt.";
      // A path with a blank splits into extra words: "my game.db localhost root & webmap" is six
      // words, so the stop adds the hint to quote the path. The default of 5 leaves the hint out.
      if (wordsInFile > 5) {
        why += " config.txt holds " + std::to_string(wordsInFile) +
               " words, not five: if the path has a blank in it, the blank "
               "cut it there. Write such a path in double quotes, as "
               "Explorer's \"Copy as path\" gives it: \"C:\\Quarrion\\My "
               "saves\\quarrion.db\".";
      }
      break;
    case Why::kFolder:
      why = named + ", is a folder. Write the path of the game database file "
                    "as the first word of config.txt.";
      break;
    case Why::kNotAFile:
      why = named + ", is a pipe or a device, not the game database file.";
      break;
    case Why::kNotAllowed:
      why = "This run may not read " + named +
            ": let the account that runs the tool read it.";
      break;
    case Why::kTooLarge:
      why = named + ", is 2 GiB or larger, and no game database is: is it the "
                    "right file?";
      break;
    case Why::kCutShort:
      why = named + ", could not be read whole: it changed while it was read "
                    "(is the game saving it?), or memory ran short. Run again.";
      break;
  }
  // The text ends with an empty line, so the prompt set below follows it without a line end of its
  // own.
  Stop stop{kExitGameDatabaseUnreadable,
            "Fatal:  Couldn't find Quarrion database!\n"
            "Fatal:  Error (-1) encountered. Shutting down.\n"
            "Path: " +
                shownPath(unreadable.path) + "\n" + continuationLines(why) + "\n"};
  stop.prompt = kPressAnyKey;
  return stop;
}

Stop damagedGameDatabaseStop(const std::string& path,
                             const DamagedGameDatabase& damaged) {
  // The path goes through shownPath before damagedText puts it into the "not a game database"
  // sentence.
  return {kExitGameDatabaseDamaged, damagedText(shownPath(path), damaged)};
}

// Only an info line, not a stop: decoding goes on with the objects that the map needs and ignores
// the rest.
std::string surplusHexObjectsLine(const DecodedMap& map) {
  return "Info:   Ignoring " + std::to_string(map.surplusHexObjects) +
         " hex objects beyond the " + std::to_string(map.hexCount) +
         " of the map of " + mapSize(map.rows, map.columns) + ".\n";
}

namespace {

// The words of a run whose connection was lost (or whose transaction the
// server undid) every time it tried: what the webmap holds now.
Stop transactionLostStop(const TransactionLost& lost) {
  using Webmap = TransactionLost::Webmap;
  // Where the last try was lost: turnMayHaveLanded comes first, then losses during the checks or
  // before the webmap was checked, and otherwise the server rolled the upload back.
  const std::string again =
      " Run the tool again once it can connect: the next run writes every "
      "hex.";
  // Where the last try was lost.
  std::string first =
      lost.turnMayHaveLanded
          ? "The connection to the MySQL server was lost before it confirmed "
            "this run's upload: "
      : lost.during == TransactionLost::During::kChecks ||
              lost.webmap == Webmap::kNotChecked
          ? "The connection to the MySQL server was lost before this run's "
            "upload: "
          : "The MySQL server undid this run's upload: ";
  // What the webmap holds now.
  std::string holds;
  // The commit may have reached the server, so the text cannot say which turn the webmap holds,
  // only what it holds in each case.
  if (lost.turnMayHaveLanded) {
    holds = lost.webmap == Webmap::kValid
                ? "The webmap holds either the last completed run's turn or "
                  "this run's, whole, and web pages can still show it; "
                  "nothing more was sent."
                : "The webmap holds this run's turn, whole, if the server "
                  "took it, and otherwise no valid turn (web pages cannot "
                  "show the map until a run completes); nothing more was "
                  "sent.";
  } else if (lost.webmap == Webmap::kNotChecked) {
    // The run stopped before it touched the webmap, so the previous turn stands.
    holds = "This run wrote nothing of its turn: the webmap is as the last "
            "run left it, and nothing more was sent.";
  } else if (lost.webmap == Webmap::kRebuilding) {
    // With the webmap being rebuilt, a rollback leaves no valid turn behind.
    holds = "This run found no valid webmap to keep, or had begun to "
            "rebuild it: the webmap holds no valid turn now (web pages "
            "cannot show the map until a run completes), and nothing more "
            "was sent.";
  } else {
    // Any other state means a rollback of an update, which leaves the last turn whole where the
    // tables support transactions.
    holds = "The webmap holds the last completed run's turn, whole (on "
            "tables with transactions, as InnoDB's are), and web pages can "
            "still show it; nothing more was sent.";
  }
  // The server's own error text follows the first sentence on the Fatal line.
  return {kExitServerUnreachable, "Fatal:  " + first + lost.error + "\n" +
                                      continuationLines(holds + again)};
}

}  // namespace

// The two special alternatives are tried first; the one left is ConnectProblem. std::get throws
// std::bad_variant_access if stop holds an alternative that is not handled here.
Stop webmapStop(const WebmapStop& stop, int32_t hexCount,
                const HexesWritten& upload, bool singleConnection) {
  if (const auto* notAWebmap = std::get_if<NotAWebmapDatabase>(&stop)) {
    return notAWebmapStop(*notAWebmap);
  }
  if (const auto* lost = std::get_if<TransactionLost>(&stop)) {
    return transactionLostStop(*lost);
  }
  // The hourly-limit note counts hexCount and kMostCheckConnections; a run that opens more than
  // one connection sets the third field.
  Stop unreachable = serverUnreachableStop(
      std::get<ConnectProblem>(stop),
      {hexCount, kMostCheckConnections, !singleConnection});
  // Adds how far an upload had come when the server was lost, if it had begun.
  unreachable.text += uploadCutShortLines(upload);
  return unreachable;
}

// Uses "statement" or "statements" to match the count, then the first failure's error and
// statement. It adds a paragraph when the errors show that the webmap's database or a table went
// missing.
Stop statementsFailedStop(const WebmapRun& run) {
  const int failed = run.failedStatements();
  std::string text = "Fatal:  " + std::to_string(failed) +
                     (failed == 1 ? " statement" : " statements") +
                     " failed on the MySQL server; the webmap is incomplete. "
                     "First failure: " +
                     run.firstFailure().error +
                     " (in: " + run.firstFailure().statement + ")\n";
  if (run.webmapWentMissing()) {
    text += continuationLines(
        "Another client changed the webmap during this run: the database "
        "or a table that this run had found or made went missing. Is "
        "another run of the tool, from another folder or another machine, "
        "writing the same webmap? Let one run at a time write it (runs from "
        "one folder take turns by themselves), then run again.");
  }
  Stop stop{kExitStatementsFailed, text};
  // An empty prompt and no key wait, unlike the unreadable-database stop, so the run ends at once.
  stop.prompt = "";
  stop.waitsForKey = false;
  return stop;
}
