/*
 * Answers whether a program is present by consulting identifiers declared in memory first, then,
 * when a non-headless engine is current, desktop entry files on disk. The declared identifiers and
 * the log of questions sit in one process-wide record that is used without a lock, so callers must
 * not touch it from several threads at once. Looking up an entry's path directly skips that record
 * and leaves no probe.
 */
#include "platform/services/InstalledApps.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/core/Engine.h"

namespace cw {

namespace {

struct Record {
  std::set<std::string> declared;
  std::vector<std::string> probes;
};

Record& TheRecord() {
  static Record record;
  return record;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::filesystem::path> ApplicationFolders() {
  std::vector<std::filesystem::path> folders;
  std::string home = Env("XDG_DATA_HOME");
  if (home.empty() && !Env("HOME").empty()) home = Env("HOME") + "/.local/share";
  if (!home.empty()) folders.emplace_back(std::filesystem::path(home) / "applications");
  std::string dirs = Env("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  std::stringstream list(dirs);
  // Skipping empty parts keeps a bare relative "applications" out of the list: "/a::/b" adds just
  // /a/applications and /b/applications.
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty()) folders.emplace_back(std::filesystem::path(dir) / "applications");
  return folders;
}

bool LooksAtFolders() {
  // With no current engine the answer is false, so only declared identifiers count as installed.
  Engine* engine = Engine::Current();
  return engine && !engine->options().headless;
}

}  // namespace

bool InstalledApps::IsInstalled(const std::string& identifier) {
  Record& record = TheRecord();
  record.probes.push_back(identifier);
  if (record.declared.count(identifier)) return true;
  return LooksAtFolders() && HasDesktopEntry(identifier);
}

bool InstalledApps::HasDesktopEntry(const std::string& identifier) {
  return !DesktopEntryPath(identifier).empty();
}

std::string InstalledApps::DesktopEntryPath(const std::string& identifier) {
  // An identifier with a path in it could name a file outside the folders; one with a NUL
  // byte would be cut there by the system and name another file in them.
  if (identifier.empty() || identifier.find_first_of(std::string("/\0", 2)) != std::string::npos)
    return "";
  for (const auto& folder : ApplicationFolders()) {
    // The error_code overload does not throw, so a folder that cannot be examined counts as having
    // no entry and the search moves on.
    std::error_code error;
    std::filesystem::path entry = folder / (identifier + ".desktop");
    if (std::filesystem::is_regular_file(entry, error)) return entry.string();
  }
  return "";
}

void InstalledApps::Declare(const std::string& identifier, bool installed) {
  if (installed)
    TheRecord().declared.insert(identifier);
  else
    TheRecord().declared.erase(identifier);
}

// The reference is to the live list: later probes extend it and Reset empties it.
const std::vector<std::string>& InstalledApps::Probes() {
  return TheRecord().probes;
}

void InstalledApps::Reset() {
  TheRecord() = Record{};
}

}  // namespace cw
