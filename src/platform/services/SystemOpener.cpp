/*
 * Validates each request, then either notes it or starts a desktop launcher as a child process.
 * Both kinds of request follow the same path and end in one helper that appends a record and turns
 * the outcome into the return value, so every request leaves exactly one record. The mode and the
 * records are process-wide and unlocked, so calls must not overlap between threads. An outcome of
 * "opened" means that a launcher process started, not that its work succeeded.
 */
#include "platform/services/SystemOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstddef>
#include <thread>

#include "platform/base/Log.h"
#include "platform/services/InstalledApps.h"

extern char** environ;

namespace cw {

namespace {

constexpr std::size_t kMaxAddressLength = 2048;

struct OpenerState {
  bool recordOnly = true;
  std::vector<OpenRecord> records;
};

OpenerState& State() {
  static OpenerState state;
  return state;
}

bool StartsWithLower(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Starts the program with its arguments, no shell in between, and reaps it when it ends so no
// finished launcher is left behind.
bool Spawn(std::vector<std::string> arguments) {
  // These pointers refer into the strings of the by-value parameter, which stays alive and
  // unchanged until the spawn call returns.
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input comes from /dev/null, so the launcher cannot consume input meant for the game's
  // terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The launcher starts with plain signal handling: the game ignores SIGPIPE and may block
  // signals on its threads, which a child would otherwise inherit.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Without these two flags the mask and the default set stored above would be ignored.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  // The program is looked up in PATH. The call returns an error number instead of setting errno,
  // so any nonzero value means no child to reap.
  int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  // A separate thread does the blocking wait so the caller returns at once. It copies the pid
  // because this frame is gone by then, and waiting for that one pid leaves other children alone.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool Finish(const std::string& kind, const std::string& target, const std::string& outcome) {
  State().records.push_back({kind, target, outcome});
  return outcome == "recorded" || outcome == "opened";
}

}  // namespace

bool SystemOpener::IsWebAddress(const std::string& address) {
  if (address.empty() || address.size() > kMaxAddressLength) return false;
  for (char c : address) {
    auto byte = static_cast<unsigned char>(c);
    // The unsigned conversion matters here: where char is signed, bytes from 0x80 up would be
    // negative and be refused as control characters. As written they pass, so UTF-8 text is
    // accepted.
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  std::size_t hostStart = 0;
  if (StartsWithLower(address, "https://")) {
    hostStart = 8;
  } else if (StartsWithLower(address, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  std::size_t hostEnd = address.find_first_of("/?#", hostStart);
  if (hostEnd == std::string::npos) hostEnd = address.size();
  return hostEnd > hostStart;
}

bool SystemOpener::IsAppIdentifier(const std::string& identifier) {
  if (identifier.empty() || identifier.size() > 255) return false;
  // A leading dash would make the launcher read the identifier as an option.
  if (identifier[0] == '-' || identifier[0] == '.') return false;
  return std::all_of(identifier.begin(), identifier.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  });
}

bool SystemOpener::OpenAddress(const std::string& address) {
  if (!IsWebAddress(address)) {
    Log::Warning("refused to open the address '" + address.substr(0, 200) +
                 "': only http and https addresses are opened");
    return Finish("address", address, "refused");
  }
  // This comes after the check, so a recording run refuses the same addresses as a real one.
  if (State().recordOnly) {
    Log::Info("would open the address " + address);
    return Finish("address", address, "recorded");
  }
  if (!Spawn({"xdg-open", address})) {
    Log::Error("could not hand the address " + address + " to xdg-open");
    return Finish("address", address, "failed");
  }
  Log::Info("opened the address " + address);
  return Finish("address", address, "opened");
}

bool SystemOpener::LaunchApp(const std::string& identifier) {
  if (!IsAppIdentifier(identifier)) {
    Log::Warning("refused to launch '" + identifier.substr(0, 200) +
                 "': not an application identifier");
    return Finish("app", identifier, "refused");
  }
  if (State().recordOnly) {
    Log::Info("would launch the application " + identifier);
    return Finish("app", identifier, "recorded");
  }
  // The desktop's own launcher reads the entry, so the entry decides how the app starts.
  const std::string entry = InstalledApps::DesktopEntryPath(identifier);
  // gio is tried only when gtk-launch could not be started, and needs the entry's full path, so an
  // empty path rules it out.
  if (!Spawn({"gtk-launch", identifier}) && (entry.empty() || !Spawn({"gio", "launch", entry}))) {
    Log::Error("could not launch the application " + identifier + " (no gtk-launch or gio)");
    return Finish("app", identifier, "failed");
  }
  Log::Info("launched the application " + identifier);
  return Finish("app", identifier, "opened");
}

void SystemOpener::SetRecordOnly(bool recordOnly) {
  State().recordOnly = recordOnly;
}

bool SystemOpener::recordOnly() {
  return State().recordOnly;
}

const std::vector<OpenRecord>& SystemOpener::Records() {
  return State().records;
}

// The record-only mode survives a reset; only the list is emptied.
void SystemOpener::Reset() {
  State().records.clear();
}

}  // namespace cw
