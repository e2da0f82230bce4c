/*
 * Looks up a setting's table entry, reads on/off words and builds the warning line for a setting
 * that weakens a check.
 */
#include "config/settings.h"

#include <cstring>

#include "base/lower_case.h"

const SettingEntry* findSetting(const std::string& name) {
  for (const SettingEntry& entry : kSettings) {
    // An exact, case-sensitive match, so the caller must already have normalised the name.
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

std::optional<bool> readOnOff(const std::string& value) {
  // The whole value is compared after lowercasing, with no trimming, so " 1" and "" are neither on
  // nor off.
  const std::string word = lowerCase(value);
  if (word == "1" || word == "on" || word == "true" || word == "yes") {
    return true;
  }
  if (word == "0" || word == "off" || word == "false" || word == "no") {
    return false;
  }
  return std::nullopt;
}

std::string weakenedCheckLine(const SettingEntry& entry,
                              const std::string& file, int line) {
  // The entry must have weakenedBy set. Only "0" is shown, as in "ssl-verify-server-cert=0", while
  // skip-ssl (weakened by "1") appears bare.
  const std::string setting =
      std::string(entry.name) +
      (std::strcmp(entry.weakenedBy, "0") == 0 ? "=0" : "");
  return "Warning: " + setting + " in " + file + " (line " +
         std::to_string(line) + "): " + entry.warning + ".\n";
}
