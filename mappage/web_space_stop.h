// The words of a publish to a web space that did not go through: what
// happened, that the page there is as it was, and what to do.
#ifndef ZELKOR_MAPPAGE_WEB_SPACE_STOP_H_
#define ZELKOR_MAPPAGE_WEB_SPACE_STOP_H_

#include <string>

#include "mappage/web_space.h"
#include "mappage/web_space_transfer.h"
#include "stops/stop.h"

Stop webSpaceStop(const WebSpaceTarget& target, const WebSpaceFailure& failure);

// Where this user's .netrc is, as the words name it.
std::string netrcPlace();

#endif  // ZELKOR_MAPPAGE_WEB_SPACE_STOP_H_
