#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/store/StoreProblem.h"

namespace cw {

class StoreConnection;
class StoreLock;

// The persistent key/value store of the saved game. Reads are served from memory; writes are
// visible at once and reach the database file only at Commit(), which the frame loop calls at
// the end of every frame that wrote something, so one game action lands whole or not at all.
class SettingsStore {
 public:
  enum class Kind { Int, Float, String };

  struct Entry {
    std::string key;
    Kind kind = Kind::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
  };

  struct Options {
    // The SQLite file layer to go through; empty for the system's. Tests name one that fails
    // on purpose.
    std::string vfs;
    // While saving fails, how often a commit tries again (another writer's lock: every frame;
    // a full disk: also at the first commit after room has been made on it).
    std::chrono::milliseconds retryEvery{5000};
    // The clock that paces those tries; empty for the steady clock.
    std::function<std::chrono::steady_clock::time_point()> clock;
    // The bytes free for the file's folder; empty for what the file system says. Tests that
    // act out a full disk say when room is made.
    std::function<std::uintmax_t(const std::string& folder)> room;
  };

  // How long the last commit of a run waits for another writer's lock.
  static constexpr std::chrono::milliseconds kLastLockWait{2000};

  // What a driver or a menu can tell the player about saving.
  struct SaveStatus {
    bool saving = true;       // false while changes cannot reach the file
    std::string cause;        // why not, for a person; empty while saving works
    std::size_t unsaved = 0;  // changes made since the last commit that reached the file
  };

  // Opens or creates the database at `path`. A file that is not a readable store is moved
  // aside with an error line and the last good copy (kept beside it) is restored; so is a
  // missing or empty file. A write-ahead log of another database is moved aside unapplied.
  // A folder in the file's place goes aside the same way. When the file cannot be written
  // (read-only, a full disk) the store reads what it can, says so in one line and keeps trying
  // to save. While another copy of the game has the file open, the store reads it and saves
  // nothing for its whole life, so that two copies never spend from one wallet. Returns nullptr
  // only when the folder for the file cannot be made.
  static std::unique_ptr<SettingsStore> Open(const std::string& path);
  static std::unique_ptr<SettingsStore> Open(const std::string& path, const Options& options);
  // A store that never touches the disk, for tests and replays.
  static std::unique_ptr<SettingsStore> InMemory();
  // A store in memory for a run that has nowhere to save: it reports `cause` as the reason in
  // its save status, and its changes as unsaved.
  static std::unique_ptr<SettingsStore> Unsaved(const std::string& cause);

  // The folder the game uses when no flag names one: $COPPERWAVE_DATA, else
  // $XDG_DATA_HOME/copperwave (when that is an absolute path), else ~/.local/share/copperwave;
  // "" without a home, when the game has nowhere to save. The file in it is "saves.db".
  static std::string DefaultFolder();
  static std::string FileIn(const std::string& folder);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int GetInt(const std::string& key) const;
  float GetFloat(const std::string& key) const;
  std::string GetString(const std::string& key) const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // Writes every change since the last commit in one transaction, without waiting for another
  // writer's lock. On failure the changes stay pending (and readable), one line per cause says
  // why, and later commits try again: at once the first time and after another writer's lock,
  // else every `retryEvery`, returning false in between without touching the disk.
  bool Commit();
  // The run's last commit: tries at once whatever the retry pacing says, waiting up to
  // kLastLockWait for another writer's lock. False, with an error line, when changes that
  // belonged in the file are lost.
  bool CommitLast();
  bool HasPending() const;
  std::vector<Entry> Dump() const;
  const std::string& path() const;
  SaveStatus saveStatus() const;
  // The changes of every open store with a file that have not reached it. Safe to call from
  // any thread, for the stop watchdog that must say whether its exit loses any.
  static std::size_t UnsavedAnywhere() noexcept;

 private:
  using Entries = std::map<std::string, Entry>;
  SettingsStore();
  void Put(Entry entry);
  void CountUnsaved();
  bool TryAgainNow() const;

  void Start();
  void StartBesideAnotherCopy(const std::string& holder);
  bool Attach(Entries* into, StoreError* error, bool* restored);
  bool PrepareFiles(bool* restored, StoreError* error);
  void NoteExclusive(const StoreConnection& connection, const Entries& read);
  void KeepGoodCopy();
  bool Reattach();
  void LetGoOfAFileThatIsGone();
  void Failed(const StoreProblem& problem, const std::string& keeping);
  void Recovered(std::size_t written);
  StoreProblem Diagnose(const StoreError& error) const;
  std::chrono::steady_clock::time_point Now() const;
  std::uintmax_t Room() const;
  std::uintmax_t PendingBytes() const;

  Entries entries_;
  Entries pending_;
  std::unique_ptr<StoreConnection> connection_;
  std::string path_;
  Options options_;
  int lockWaitMs_ = 0;
  // While saving fails: why, the causes already told in the log, and when to try again.
  StoreProblem problem_;
  std::set<StoreProblem::Cause> told_;
  // The causes named in a line about the files that did not stop saving.
  std::set<StoreProblem::Cause> noted_;
  int failures_ = 0;
  std::chrono::steady_clock::time_point nextTry_{};
  // On a full disk, the room there was when a commit last failed.
  std::uintmax_t roomAtFailure_ = 0;
  // Held while the store is open: the sign to another copy of the game that the file is taken.
  std::unique_ptr<StoreLock> lock_;
  // This store's share of UnsavedAnywhere().
  std::size_t counted_ = 0;
};

// The store the running game reads and writes. The program installs the store it opened; until
// then (and in unit tests that install nothing) an in-memory store serves.
class Prefs {
 public:
  static SettingsStore& Store();
  static void Use(SettingsStore* store);

  static int GetInt(const std::string& key) { return Store().GetInt(key); }
  static float GetFloat(const std::string& key) { return Store().GetFloat(key); }
  static std::string GetString(const std::string& key) { return Store().GetString(key); }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
  }
};

}  // namespace cw
