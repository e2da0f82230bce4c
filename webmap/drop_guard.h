// The guard before a rebuild drops the webmap database: a look-up of what
// the database holds, and a drop only when that is nothing but the webmap's
// two tables (in any letter case) or nothing at all. A database named by
// mistake (a forum's, say) is never dropped.
#ifndef ZELKOR_WEBMAP_DROP_GUARD_H_
#define ZELKOR_WEBMAP_DROP_GUARD_H_

#include <string>
#include <vector>

#include "webmap/webmap_run.h"

// Drops the webmap database, once the look-up has shown that it holds
// nothing but the webmap's own tables or nothing at all; fails with
// NotAWebmapDatabase, having dropped nothing, when it holds more or the
// look-up fails. Gives true when the database was dropped, false (the
// failure tallied) when the server refused the drop; the caller says which.
// lookup: the step of kListDatabaseObjects, on the webmap database (it may
// have ridden ahead). then: the steps that need no database which the run
// sends right after the drop (WebmapRun::expectNext).
WebmapOutcome<bool> dropWebmapDatabase(WebmapRun& run, const Step& lookup,
                                       const std::vector<Step>& then = {});

// The look-up of what the webmap database holds.
extern const char kListDatabaseObjects[];

#endif  // ZELKOR_WEBMAP_DROP_GUARD_H_
