#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cw {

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

  // Opens or creates the database at `path`. A file that is not a readable store is moved
  // aside with an error line and the last good copy (kept beside it) is restored; with no good
  // copy the store starts empty. Returns nullptr only when no store can be opened at all.
  static std::unique_ptr<SettingsStore> Open(const std::string& path);
  // A store that never touches the disk, for tests and for runs without a data folder.
  static std::unique_ptr<SettingsStore> InMemory();

  // The file the game uses when no flag names one: $COPPERWAVE_DATA, else
  // $XDG_DATA_HOME/copperwave, else ~/.local/share/copperwave; the file is "saves.db".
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

  // Writes every change since the last commit in one transaction. On failure the changes stay
  // pending (and readable) and an error line is logged.
  bool Commit();
  bool HasPending() const;
  std::vector<Entry> Dump() const;
  const std::string& path() const;

 private:
  struct Backend;
  SettingsStore();
  void Put(Entry entry);

  std::map<std::string, Entry> entries_;
  std::map<std::string, Entry> pending_;
  std::unique_ptr<Backend> backend_;
  std::string path_;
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
