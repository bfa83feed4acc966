#include "platform/store/StoreFiles.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/store/WalFile.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// The sidecars SQLite may keep next to a database. They belong to that one file: left behind,
// a stale write-ahead log or hot journal would be replayed into whatever file takes its name.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

std::string AsidePathFor(const std::string& path, const std::string& label) {
  std::string base =
      path + "." + label + "-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "." + std::to_string(n);
  return aside;
}

// Moves the sidecars of `path` beside `aside`; a sidecar that cannot be moved is removed, as
// it would otherwise be applied to the file that takes the name next.
void MoveSidecars(const std::string& path, const std::string& aside) {
  std::error_code ec;
  for (const char* sidecar : kSidecars) {
    std::string from = path + sidecar;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + sidecar, ec);
    if (ec) {
      Log::Warning("settings store: could not move " + from + " aside: " + ec.message());
      fs::remove(from, ec);
    }
  }
}

}  // namespace

bool StoreFiles::SetAsideForeignLog(const std::string& store, StoreError* error) {
  std::string why = WalFile::ForeignReason(store, StoreConnection::kApplicationId);
  // A log some running program has open is its own to use, whatever it holds.
  if (why.empty() || WalFile::InUse(store)) return true;
  std::string log = store + "-wal";
  std::string aside = AsidePathFor(log, "foreign");
  std::error_code ec;
  fs::rename(log, aside, ec);
  if (ec) {
    // Opened with it in place, SQLite would apply it: the store stays closed for writing.
    *error = StoreError::Failure(0, ec.value(),
                                 log + " is not this saved game's log (" + why +
                                     ") and could not be moved aside: " + ec.message());
    return false;
  }
  fs::remove(store + "-shm", ec);
  Log::Warning("settings store: " + log + " is not this saved game's log (" + why +
               "); moved it to " + aside + " and opened " + store + " without it");
  return true;
}

bool StoreFiles::MissingOrEmpty(const std::string& store) {
  std::error_code ec;
  if (!fs::exists(store, ec)) return true;
  return fs::is_regular_file(store, ec) && fs::file_size(store, ec) == 0;
}

void StoreFiles::SetAsideOrphans(const std::string& store) {
  MoveSidecars(store, AsidePathFor(store, "orphan"));
}

bool StoreFiles::MoveAside(const std::string& store, const std::string& label,
                           const std::string& why) {
  std::string aside = AsidePathFor(store, label);
  std::error_code ec;
  fs::rename(store, aside, ec);
  if (ec) {
    Log::Error("settings store: " + store + " is not a readable store (" + why +
               ") and could not be moved to " + aside + ": " + ec.message());
    return false;
  }
  MoveSidecars(store, aside);
  Log::Error("settings store: " + store + " is not a readable store (" + why + "); moved it to " +
             aside);
  return true;
}

bool StoreFiles::RestoreGoodCopy(const std::string& store, const std::string& vfs,
                                 const std::string& what) {
  std::string good = store + ".good";
  std::error_code ec;
  if (!fs::exists(good, ec)) {
    Log::Warning("settings store: " + store + " " + what +
                 " and there is no good copy; starting a new saved game");
    return false;
  }
  Entries probe;
  StoreError error;
  if (!StoreConnection::Read(good, vfs, false, &probe, &error)) {
    Log::Warning("settings store: " + store + " " + what + " and the good copy " + good +
                 " is not usable either (" + error.message + "); starting a new saved game");
    return false;
  }
  fs::copy_file(good, store, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    Log::Warning("settings store: " + store + " " + what + " and " + good +
                 " could not be copied in its place: " + ec.message() +
                 "; starting a new saved game");
    fs::remove(store, ec);
    return false;
  }
  Log::Warning("settings store: " + store + " " + what + "; restored the saved game from " + good +
               " (" + std::to_string(probe.size()) + " keys)");
  return true;
}

int StoreFiles::GoodCopyKeys(const std::string& store, const std::string& vfs) {
  std::string good = store + ".good";
  std::error_code ec;
  if (!fs::is_regular_file(good, ec)) return -1;
  Entries rows;
  StoreError error;
  if (!StoreConnection::Read(good, vfs, false, &rows, &error)) return -1;
  return static_cast<int>(rows.size());
}

bool StoreFiles::RefreshGoodCopy(StoreConnection& source, const std::string& store,
                                 const std::string& vfs, StoreError* error) {
  std::string good = store + ".good";
  std::string temporary = good + ".tmp";
  std::error_code ec;
  fs::remove(temporary, ec);
  for (const char* sidecar : kSidecars) fs::remove(temporary + sidecar, ec);
  bool copied = source.CopyTo(temporary, vfs, error);
  if (copied) {
    fs::rename(temporary, good, ec);
    if (ec)
      *error = StoreError::Failure(0, ec.value(), "rename " + temporary + ": " + ec.message());
  }
  if (!copied || ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

std::string StoreFiles::ReadWhatCanBeRead(const std::string& store, const std::string& vfs,
                                          Entries* into) {
  for (const std::string& file : {store, store + ".good"}) {
    if (MissingOrEmpty(file) || !fs::is_regular_file(file)) continue;
    // Reading the log takes the shared-memory file; when that cannot be had, the file alone
    // still holds everything up to the last checkpoint.
    bool withLog = file == store && WalFile::HasCommits(file) &&
                   WalFile::ForeignReason(file, StoreConnection::kApplicationId).empty();
    StoreError error;
    if (withLog && StoreConnection::Read(file, vfs, true, into, &error)) return file;
    error = {};
    if (StoreConnection::Read(file, vfs, false, into, &error)) return file;
  }
  into->clear();
  return {};
}

}  // namespace cw
