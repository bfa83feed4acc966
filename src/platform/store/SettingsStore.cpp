#include "platform/store/SettingsStore.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/base/Log.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/StoreFiles.h"
#include "platform/store/StoreLock.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using Cause = StoreProblem::Cause;

// How long a statement waits for another writer's lock. At the start, long enough to ride out
// another copy of the game checkpointing; in a frame not at all (the commit is tried again at
// the next frame); at the very end, once more for the changes still waiting.
constexpr int kStartLockWaitMs = 2000;
constexpr int kLastLockWaitMs = static_cast<int>(SettingsStore::kLastLockWait.count());
// Beyond the changes themselves, what a commit writes to the log: the header page and the
// pages of the table and its key index that the changes touch, each with its frame header.
constexpr std::uintmax_t kCommitPagesBytes = 4 * 4096;

std::string Seconds(std::chrono::milliseconds interval) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(interval.count()) / 1000.0);
  return text;
}

std::string Changes(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " change" : " changes");
}

std::string Waiting(std::size_t count) {
  return Changes(count) + (count == 1 ? " waits" : " wait") + " in memory";
}

std::string Keys(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " key" : " keys");
}

std::atomic<SettingsStore*> installedStore{nullptr};
std::atomic<std::size_t> unsavedAnywhere{0};
static_assert(std::atomic<std::size_t>::is_always_lock_free, "read by the stop watchdog");

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
  CommitLast();
  pending_.clear();
  CountUnsaved();
  // The claim goes only once the file is closed, so that a copy started now finds it whole.
  connection_.reset();
  lock_.reset();
}

bool SettingsStore::CommitLast() {
  // A store without a file said so when it was made; its changes were never to be saved.
  if (path_.empty() || pending_.empty()) return true;
  std::size_t count = pending_.size();
  // The last chance for changes that could not be saved so far, and the one place where
  // waiting a moment for another writer's lock costs no frame.
  if (problem_.cause() != Cause::InUse) {
    lockWaitMs_ = kLastLockWaitMs;
    if (connection_) connection_->SetLockWait(lockWaitMs_);
    nextTry_ = std::chrono::steady_clock::time_point::min();
    if (Commit()) return true;
  }
  Log::Error("settings store: dropping " + Changes(count) + " not saved to " + path_ +
             (problem_ ? " (" + problem_.text() + ")" : ""));
  pending_.clear();
  CountUnsaved();
  return false;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
  return Open(path, Options{});
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path,
                                                   const Options& options) {
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      Log::Error("settings store: cannot create folder " + parent.string() + ": " + ec.message() +
                 "; progress cannot be saved");
      return nullptr;
    }
  }
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->path_ = path;
  store->options_ = options;
  std::string heldBy;
  store->lock_ = StoreLock::Take(path, &heldBy);
  if (!heldBy.empty()) {
    store->StartBesideAnotherCopy(heldBy);
    return store;
  }
  store->lockWaitMs_ = kStartLockWaitMs;
  store->Start();
  store->lockWaitMs_ = 0;
  if (store->connection_) store->connection_->SetLockWait(0);
  return store;
}

void SettingsStore::Start() {
  StoreError error;
  bool restored = false;
  if (Attach(&entries_, &error, &restored)) {
    if (!restored) KeepGoodCopy();
    return;
  }
  std::string source = StoreFiles::ReadWhatCanBeRead(path_, options_.vfs, &entries_);
  Failed(Diagnose(error),
         source.empty() ? "playing on with an empty saved game"
                        : "playing on with the " + Keys(entries_.size()) + " read from " + source);
}

// Another copy of the game owns the files: this one reads them, moves and writes nothing, and
// never saves. Taking over once that copy ends would write back a wallet read before the other
// copy spent from it.
void SettingsStore::StartBesideAnotherCopy(const std::string& holder) {
  std::string source = StoreFiles::ReadWhatCanBeRead(path_, options_.vfs, &entries_);
  problem_ =
      StoreProblem(Cause::InUse, "another copy of the game (" + holder + ") is using " + path_);
  nextTry_ = std::chrono::steady_clock::time_point::max();
  Log::Error("settings store: progress cannot be saved: " + problem_.text() + "; playing on with " +
             (source.empty() ? "an empty saved game"
                             : "the " + Keys(entries_.size()) + " read from " + source) +
             ", and nothing this copy does is saved");
}

// Opens the file for writing after putting it in order: a folder in its way or a foreign log
// moved aside, a missing, empty or damaged file replaced by the good copy.
bool SettingsStore::Attach(Entries* into, StoreError* error, bool* restored) {
  if (!PrepareFiles(restored, error)) return false;
  const std::string& vfs = options_.vfs;
  std::unique_ptr<StoreConnection> connection =
      StoreConnection::OpenForWriting(path_, vfs, lockWaitMs_, into, error);
  if (!connection && error->kind == StoreError::Kind::Unreadable) {
    if (!StoreFiles::MoveAside(path_, "corrupt", error->message)) return false;
    *restored = StoreFiles::RestoreGoodCopy(path_, vfs, "was damaged");
    *error = {};
    connection = StoreConnection::OpenForWriting(path_, vfs, lockWaitMs_, into, error);
  } else if (connection && into->empty() && !*restored &&
             StoreFiles::GoodCopyKeys(path_, vfs) > 0) {
    // The game never deletes a key: a store without any beside a copy with some has lost them.
    connection.reset();
    *restored = StoreFiles::RestoreGoodCopy(path_, vfs, "holds no keys");
    connection = StoreConnection::OpenForWriting(path_, vfs, lockWaitMs_, into, error);
  }
  if (!connection) return false;
  if (connection->mode() == StoreConnection::Mode::Exclusive) NoteExclusive(*connection, *into);
  connection_ = std::move(connection);
  return true;
}

void SettingsStore::NoteExclusive(const StoreConnection& connection, const Entries& read) {
  StoreProblem problem = Diagnose(connection.sharedMemoryError());
  // A disk too full for that small file is too full to save on: one line says both.
  if (problem.cause() == Cause::NoSpace)
    Failed(problem, "playing on with the " + Keys(read.size()) + " read from " + path_ +
                        ", which is open for this program alone");
  else if (noted_.insert(problem.cause()).second)
    Log::Warning("settings store: the shared-memory file beside " + path_ + " cannot be used (" +
                 problem.text() + "); the saved game is open for this program alone");
}

bool SettingsStore::PrepareFiles(bool* restored, StoreError* error) {
  std::error_code ec;
  if (fs::is_directory(path_, ec)) {
    // A folder holds no saved game: it goes aside, contents and all, like any file that is
    // not one, and the good copy takes its place.
    if (!StoreFiles::MoveAside(path_, "corrupt", "it is a folder")) {
      *error = StoreError::Failure(0, EISDIR, "open: " + path_ + " is a folder");
      return false;
    }
    *restored = StoreFiles::RestoreGoodCopy(path_, options_.vfs, "was a folder");
    return true;
  }
  if (!StoreFiles::SetAsideForeignLog(path_, error)) return false;
  if (!StoreFiles::MissingOrEmpty(path_)) return true;
  StoreFiles::SetAsideOrphans(path_);
  bool exists = fs::exists(path_, ec);
  // A first start has neither the file nor a copy, and nothing to say about it.
  if (exists || fs::exists(path_ + ".good", ec))
    *restored =
        StoreFiles::RestoreGoodCopy(path_, options_.vfs, exists ? "is empty" : "is missing");
  return true;
}

// The good copy is taken only from a store that opened and checked cleanly, and never from one
// that holds less than the copy does.
void SettingsStore::KeepGoodCopy() {
  if (entries_.empty()) return;
  std::string good = path_ + ".good";
  int copyKeys = StoreFiles::GoodCopyKeys(path_, options_.vfs);
  if (static_cast<int>(entries_.size()) < copyKeys) {
    Log::Warning("settings store: " + path_ + " holds " + Keys(entries_.size()) +
                 ", fewer than the " + std::to_string(copyKeys) + " in " + good + "; " + good +
                 " stays as it is");
    return;
  }
  StoreError error;
  if (StoreFiles::RefreshGoodCopy(*connection_, path_, options_.vfs, &error)) return;
  StoreProblem problem = Diagnose(error);
  // A disk too full for the copy is too full for the next commit too: one line says it.
  if (problem.cause() == Cause::NoSpace) {
    Failed(problem, "playing on with the " + Keys(entries_.size()) + " read from " + path_);
    return;
  }
  // A cause the log has named already (a read-only folder) needs no second line.
  if (noted_.insert(problem.cause()).second)
    Log::Warning("settings store: could not refresh " + good + ": " + problem.text());
}

// Opens the file again after saving failed for a reason the open connection could not get
// past. What the file holds now wins for the keys this session has not changed; keys only the
// session holds are written along with its changes.
bool SettingsStore::Reattach() {
  Entries disk;
  StoreError error;
  bool restored = false;
  if (!Attach(&disk, &error, &restored)) {
    Failed(Diagnose(error), Waiting(pending_.size()));
    return false;
  }
  for (const auto& [key, entry] : disk)
    if (pending_.count(key) == 0) entries_[key] = entry;
  for (const auto& [key, entry] : entries_)
    if (disk.count(key) == 0) pending_.emplace(key, entry);
  CountUnsaved();
  return true;
}

// The file was deleted or replaced under the open connection (by hand, by a cleaner, by a
// folder made in its name), which would go on writing to a file no one opens again. What this
// session holds is the player's progress: all of it goes to the file that takes the name.
void SettingsStore::LetGoOfAFileThatIsGone() {
  Log::Warning("settings store: " + path_ + " was moved or deleted while the game ran; the " +
               Keys(entries_.size()) + " of this session go to a new one");
  // Closing would delete the log by its name, which may by now be another file's.
  connection_->LeaveFilesAsTheyAre();
  connection_.reset();
  for (const auto& [key, entry] : entries_) pending_[key] = entry;
  CountUnsaved();
}

void SettingsStore::Failed(const StoreProblem& problem, const std::string& keeping) {
  ++failures_;
  // The first failure may have been a passing one; after that the disk is left alone for a
  // while. Another writer's lock is cheap to ask for and usually short.
  bool soon = problem.cause() == Cause::Locked || failures_ == 1;
  nextTry_ = soon ? Now() : Now() + options_.retryEvery;
  if (problem.cause() == Cause::NoSpace) roomAtFailure_ = Room();
  problem_ = problem;
  if (!told_.insert(problem.cause()).second) return;
  if (problem.cause() == Cause::Locked) {
    Log::Warning("settings store: " + problem.text() + "; " + keeping +
                 ", tried again at every frame");
  } else if (problem.cause() == Cause::NoSpace) {
    Log::Error("settings store: progress cannot be saved: " + problem.text() + "; " + keeping +
               ", tried again as soon as there is more room, else every " +
               Seconds(options_.retryEvery));
  } else {
    Log::Error("settings store: progress cannot be saved: " + problem.text() + "; " + keeping +
               ", trying again every " + Seconds(options_.retryEvery));
  }
}

void SettingsStore::Recovered(std::size_t written) {
  Log::Info("settings store: saving to " + path_ + " again; " + Changes(written) + " written");
  problem_ = {};
  told_.clear();
  failures_ = 0;
}

StoreProblem SettingsStore::Diagnose(const StoreError& error) const {
  return StoreProblem::Diagnose(error, path_, options_.vfs);
}

std::chrono::steady_clock::time_point SettingsStore::Now() const {
  return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
}

std::uintmax_t SettingsStore::Room() const {
  std::string folder = FolderOf(path_);
  if (options_.room) return options_.room(folder);
  std::error_code ec;
  fs::space_info space = fs::space(folder, ec);
  return ec ? 0 : space.available;
}

// Whether a commit that failed before goes to the disk now: when its time has come, or, on a
// full disk, as soon as room has been made there, so that a player who cleared some space
// sees the game save at once.
bool SettingsStore::TryAgainNow() const {
  if (!problem_ || Now() >= nextTry_) return true;
  if (problem_.cause() != Cause::NoSpace) return false;
  // A few bytes freed by some other program's housekeeping are no reason to write again.
  std::uintmax_t room = Room();
  return room > roomAtFailure_ && room >= PendingBytes() + kCommitPagesBytes;
}

std::uintmax_t SettingsStore::PendingBytes() const {
  std::uintmax_t bytes = 0;
  for (const auto& [key, entry] : pending_) bytes += key.size() + entry.stringValue.size() + 16;
  return bytes;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::unique_ptr<SettingsStore> SettingsStore::Unsaved(const std::string& cause) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->problem_ = StoreProblem(Cause::NoFile, cause);
  return store;
}

std::string SettingsStore::DefaultFolder() {
  auto variable = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  if (std::string data = variable("COPPERWAVE_DATA"); !data.empty()) return data;
  // The XDG rules have a relative path in that variable ignored: it would put the saved game
  // wherever the game happened to be started.
  if (std::string xdg = variable("XDG_DATA_HOME"); fs::path(xdg).is_absolute())
    return xdg + "/copperwave";
  // Without a home there is no folder to offer; the caller runs on an in-memory store.
  if (std::string home = variable("HOME"); !home.empty()) return home + "/.local/share/copperwave";
  return {};
}

std::string SettingsStore::FileIn(const std::string& folder) {
  return folder + "/saves.db";
}

int SettingsStore::GetInt(const std::string& key) const {
  auto found = entries_.find(key);
  return found != entries_.end() && found->second.kind == Kind::Int ? found->second.intValue : 0;
}

float SettingsStore::GetFloat(const std::string& key) const {
  auto found = entries_.find(key);
  return found != entries_.end() && found->second.kind == Kind::Float ? found->second.floatValue
                                                                      : 0.0f;
}

std::string SettingsStore::GetString(const std::string& key) const {
  auto found = entries_.find(key);
  return found != entries_.end() && found->second.kind == Kind::String ? found->second.stringValue
                                                                       : std::string();
}

bool SettingsStore::HasKey(const std::string& key) const {
  return entries_.count(key) > 0;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  Entry entry;
  entry.key = key;
  entry.kind = Kind::Int;
  entry.intValue = value;
  Put(std::move(entry));
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  Entry entry;
  entry.key = key;
  entry.kind = Kind::Float;
  entry.floatValue = value;
  Put(std::move(entry));
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  Entry entry;
  entry.key = key;
  entry.kind = Kind::String;
  entry.stringValue = value;
  Put(std::move(entry));
}

void SettingsStore::Put(Entry entry) {
  pending_[entry.key] = entry;
  entries_[entry.key] = std::move(entry);
  CountUnsaved();
}

void SettingsStore::CountUnsaved() {
  std::size_t now = path_.empty() ? 0 : pending_.size();
  unsavedAnywhere += now;
  unsavedAnywhere -= counted_;
  counted_ = now;
}

std::size_t SettingsStore::UnsavedAnywhere() noexcept {
  return unsavedAnywhere.load();
}

bool SettingsStore::Commit() {
  if (pending_.empty()) return true;
  if (path_.empty()) {
    // Without a file to save to, the changes stay counted as unsaved.
    if (problem_) return false;
    pending_.clear();
    return true;
  }
  if (!TryAgainNow()) return false;
  if (connection_ && !connection_->StillAt(path_)) LetGoOfAFileThatIsGone();
  if (!connection_ && !Reattach()) return false;
  std::size_t count = pending_.size();
  StoreError error;
  if (connection_->Write(pending_, &error)) {
    pending_.clear();
    CountUnsaved();
    if (problem_) Recovered(count);
    return true;
  }
  StoreProblem problem = Diagnose(error);
  // A full disk or another writer's lock leaves the connection as good as it was; after
  // anything else the next try opens the file afresh.
  if (problem.cause() != Cause::NoSpace && problem.cause() != Cause::Locked) connection_.reset();
  Failed(problem, Waiting(count));
  return false;
}

bool SettingsStore::HasPending() const {
  return !pending_.empty();
}

std::vector<SettingsStore::Entry> SettingsStore::Dump() const {
  std::vector<Entry> out;
  out.reserve(entries_.size());
  for (const auto& item : entries_) out.push_back(item.second);
  return out;
}

const std::string& SettingsStore::path() const {
  return path_;
}

SettingsStore::SaveStatus SettingsStore::saveStatus() const {
  return {!problem_, problem_.text(), pending_.size()};
}

SettingsStore& Prefs::Store() {
  if (SettingsStore* store = installedStore.load()) return *store;
  static const std::unique_ptr<SettingsStore> fallback = SettingsStore::InMemory();
  return *fallback;
}

void Prefs::Use(SettingsStore* store) {
  installedStore.store(store);
}

}  // namespace cw
