/*
 * Lets a driver script declare applications present or absent, then answers with the probe list.
 * The command is parsed in full first, and the declarations follow.
 */
#include "career/AppsDriverCommand.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/driver/Driver.h"
#include "platform/services/InstalledApps.h"

namespace cw {

namespace {

using json = nlohmann::json;
using Answer = nlohmann::ordered_json;

bool ReadIdentifier(const json& command, const char* key, std::string* out, std::string* error) {
  // A missing field succeeds and leaves the output empty, which RunApps takes as "not given"; an
  // explicit empty string is therefore refused.
  if (!command.contains(key)) return true;
  if (!command[key].is_string() || command[key].get<std::string>().empty()) {
    *error = std::string("field '") + key + "' must be an application identifier";
    return false;
  }
  *out = command[key].get<std::string>();
  return true;
}

// Both fields are checked before either is applied, so a refused command changes nothing.
bool RunApps(Engine&, const json& command, Answer& answer, std::string* error) {
  std::string installed;
  std::string absent;
  if (!ReadIdentifier(command, "installed", &installed, error) ||
      !ReadIdentifier(command, "absent", &absent, error))
    return false;
  if (!installed.empty()) InstalledApps::Declare(installed, true);
  // Applied second, so an identifier named in both fields ends up declared absent.
  if (!absent.empty()) InstalledApps::Declare(absent, false);
  answer["probes"] = InstalledApps::Probes();
  return true;
}

}  // namespace

void AddAppsDriverCommand() {
  Driver::AddCommand("apps", {"installed", "absent"}, &RunApps);
}

}  // namespace cw
