/*
 * Runs one generator pass. It takes config.txt's exclusive run lock, then reads the configuration,
 * loads the game database, decodes its map and writes the webmap. Each phase returns its value or
 * a Stop, which endWithStop turns into the run's end. The webmap writing runs inside
 * WebmapRun::wholeWork and a transaction, and may be tried again. Statements that fail are
 * tallied: the webmap is marked for rebuild and the run ends with a stop after its completion
 * line.
 */
#include "driver/generator.h"

#include <utility>

#include "config/configuration.h"
#include "config/connection_values.h"
#include "config/exit_status.h"
#include "config/run_lock.h"
#include "driver/banner.h"
#include "driver/fatal_stop.h"
#include "driver/generator_stops.h"
#include "driver/progress_line.h"
#include "gamedb/game_database.h"
#include "gamedb/map_decoding.h"
#include "platform/process.h"
#include "platform/file_facts.h"
#include "stops/stop.h"
#include "translate/hex_table_translation.h"
#include "webmap/hex_upload.h"
#include "webmap/map_description.h"
#include "webmap/webmap_preparation.h"
#include "webmap/webmap_run.h"

namespace {

// The phases of a run. Each gives back what the next needs, or the stop that
// ends the run.
template <typename Value>
using Phase = Outcome<Value, Stop>;

// Declared ahead because webmapPhase, defined first, calls it.
WebmapOutcome<Done> prepareAndUpload(WebmapRun& webmap, DecodedMap& map,
                                     bool& translated, ProgressLine& progress);

Phase<ToolConfiguration> readConfigurationPhase(std::ostream& out,
                                                std::ostream& warnings) {
  out << "Info:   Checking configuration file...\n\n";
  ConfigurationOutcome read = readConfiguration();
  if (!read.ok()) {
    return Phase<ToolConfiguration>::failed(configurationStop(read.failure()));
  }
  const ToolConfiguration& config = read.value();
  // The warning only goes to warnings; the run goes on.
  if (!config.mysqlPassword.empty() &&
      readableByOthers(kConfigurationFileName)) {
    warnings << "Warning: " << kConfigurationFileName
             << " holds the MySQL password and other users may read it. "
                "Make it private with: chmod 600 "
             << kConfigurationFileName << "\n";
  }
  return std::move(read.value());
}

Phase<GameDatabaseBuffer> loadPhase(std::ostream& out,
                                    const ToolConfiguration& config) {
  auto loaded = loadGameDatabase(out, config.gameDatabasePath);
  if (!loaded.ok()) {
    // The stop names config.txt by absolute path and carries its words.
    return Phase<GameDatabaseBuffer>::failed(unreadableGameDatabaseStop(
        loaded.failure(), absolutePath(kConfigurationFileName),
        config.wordsInFile));
  }
  return std::move(loaded.value());
}

Phase<DecodedMap> decodePhase(std::ostream& out, const std::string& path,
                              const GameDatabaseBuffer& buffer) {
  auto located = locateMapHexes(out, buffer);
  if (!located.ok()) {
    return Phase<DecodedMap>::failed(
        damagedGameDatabaseStop(path, located.failure()));
  }
  DecodedMap& map = located.value();
  // Surplus hex objects are only reported; they do not stop the run.
  if (map.surplusHexObjects > 0) out << surplusHexObjectsLine(map);
  extractHexFields(out, buffer, map);
  return std::move(map);
}

// Preparation, translation, upload and the map description row. Statements
// that fail are tallied in webmap and the run goes on; a run with failures
// deletes the map description row, so that the next run rebuilds. On one
// connection, a try whose connection was lost is done again from the checks
// on (WebmapRun::wholeWork).
Phase<Done> webmapPhase(WebmapRun& webmap, DecodedMap& map) {
  ProgressLine progress(stderr);
  // This lives outside the closure so that a repeated try of wholeWork does not translate texts
  // that were already rewritten.
  bool translated = false;
  const WebmapOutcome<Done> written = webmap.wholeWork([&] {
    return prepareAndUpload(webmap, map, translated, progress);
  });
  if (!written.ok()) {
    // The stop is told how many hexes there were, how many were written and whether one connection
    // carried the run.
    return Phase<Done>::failed(webmapStop(written.failure(), map.hexCount,
                                          webmap.hexesWritten(),
                                          webmap.singleConnection()));
  }
  return Done{};
}

WebmapOutcome<Done> prepareAndUpload(WebmapRun& webmap, DecodedMap& map,
                                     bool& translated,
                                     ProgressLine& progress) {
  const WebmapOutcome<bool> prepared =
      prepareWebmapDatabase(webmap, map.hexCount);
  if (!prepared.ok()) return prepared.passOn<Done>();
  // Whether the database was just created steers the description step, the upload and the
  // description write alike.
  const bool databaseCreated = prepared.value();
  // The field texts are rewritten in place, once.
  if (!translated) translateHexTable(map.hexes);
  translated = true;
  // On one connection the rows and the map description row go in one
  // transaction, so that web pages never see two turns mixed.
  return webmap.transaction([&] {
    // The map description row follows the rows, in their last round trip.
    const Step description =
        mapDescriptionStep(webmap, map.rows, map.columns, databaseCreated);
    // With no hex positions nothing is queued ahead of the description, which then goes on its
    // own.
    if (!map.hexes.positions.empty()) webmap.expectNext({description});
    const WebmapOutcome<Done> uploaded =
        uploadHexRows(webmap, map.hexes, databaseCreated,
                      standardErrorIsConsole() ? &progress : nullptr);
    if (!uploaded.ok()) return uploaded;
    const WebmapOutcome<Done> described =
        writeMapDescription(webmap, description, databaseCreated);
    // A failed description is passed on as it is. With no failed statements the run ends here;
    // otherwise the webmap is marked for rebuild.
    if (!described.ok() || webmap.failedStatements() == 0) return described;
    return markWebmapForRebuild(webmap);
  });
}

}  // namespace

std::string ignoredArgumentsLine(const std::vector<std::string>& words,
                                 const std::string& guide) {
  std::string given;
  for (const std::string& word : words) {
    // Words are joined by single spaces, so {"-x", "y"} shows as '-x y'.
    given += (given.empty() ? "" : " ") + word;
  }
  return "zelkor-generator takes no arguments and ignored '" + given +
         "': this is a normal run, with " + kConfigurationFileName +
         " from the folder it was started in. Help: zelkor-map-page --help, "
         "or " + guide + ".\n";
}

int runGenerator(std::ostream& out, std::ostream& warnings) {
  out << bannerText();
  const std::chrono::seconds lockWait = runLockWait(clientOptionSettings());
  // The lock is taken before config.txt is read, so a run that stops waiting has read and written
  // nothing.
  if (!lockForRun(kConfigurationFileName, RunLock::kExclusive, lockWait, out)) {
    return endWithStop(
        out, runLockHeldStop(absolutePath(kConfigurationFileName), lockWait));
  }

  const Phase<ToolConfiguration> config =
      readConfigurationPhase(out, warnings);
  if (!config.ok()) return endWithStop(out, config.failure());
  // This refers into config, which outlives every use of path here.
  const std::string& path = config.value().gameDatabasePath;
  const Phase<GameDatabaseBuffer> buffer = loadPhase(out, config.value());
  if (!buffer.ok()) return endWithStop(out, buffer.failure());
  Phase<DecodedMap> map = decodePhase(out, path, buffer.value());
  if (!map.ok()) return endWithStop(out, map.failure());

  out << "Info:   Updating the MySQL database...\n"
      << "        This could take a long time if the MySQL server\n"
      << "        isn't localhost...\n";
  WebmapRun webmap(connectionValues(config.value()), clientOptionSettings(),
                   out);
  // The hexes are translated in place inside map during this call.
  const Phase<Done> written = webmapPhase(webmap, map.value());
  if (!written.ok()) return endWithStop(out, written.failure());

  // The completion line is printed even when statements failed; the stop for them follows it.
  out << "Info:   Webmap database generation complete.  Exiting.\n";
  if (webmap.failedStatements() > 0) {
    return endWithStop(out, statementsFailedStop(webmap));
  }
  // Reached only when every phase succeeded and no statement failed.
  return kExitCompleted;
}
