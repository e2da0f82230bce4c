// The webmap's one map description row, ID 777777: the grid's width
// (columns) and height (rows).
#ifndef ZELKOR_WEBMAP_MAP_DESCRIPTION_H_
#define ZELKOR_WEBMAP_MAP_DESCRIPTION_H_

#include <cstdint>
#include <string>

#include "webmap/webmap_run.h"

std::string mapDescriptionInsertStatement(int32_t rows, int32_t columns);
std::string mapDescriptionUpdateStatement(int32_t rows, int32_t columns);
// The INSERT (databaseCreated) or the UPDATE that writeMapDescription sends.
std::string mapDescriptionStatement(int32_t rows, int32_t columns,
                                    bool databaseCreated);

// The row's INSERT or UPDATE as a step of the run.
Step mapDescriptionStep(WebmapRun& run, int32_t rows, int32_t columns,
                        bool databaseCreated);

// Sends the step of mapDescriptionStep; an UPDATE (databaseCreated false)
// must find the row. A failure is reported and tallied.
WebmapOutcome<Done> writeMapDescription(WebmapRun& run, const Step& row,
                                        bool databaseCreated);

#endif  // ZELKOR_WEBMAP_MAP_DESCRIPTION_H_
