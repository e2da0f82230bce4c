// A build without the transfer library: every web space target is refused
// before anything is sent.
#include "mappage/web_space_transfer.h"

bool webSpacesInThisBuild() { return false; }

Outcome<WebSpacePublished, WebSpaceFailure> publishToWebSpace(
    const WebSpaceTarget&, const WebSpaceSettings&, size_t,
    const std::function<std::string(const std::string&, OldPageRead)>&,
    const std::function<void(const WebSpaceFailure&)>&) {
  WebSpaceFailure failure;
  failure.kind = WebSpaceFailure::Kind::kNotInThisBuild;
  return Outcome<WebSpacePublished, WebSpaceFailure>::failed(failure);
}
