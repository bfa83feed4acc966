#include "platform/SettingsStore.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out another copy of the game checkpointing, short enough that a stuck
// lock shows up as a logged failure instead of a frozen frame.
constexpr int kBusyTimeoutMs = 2000;

// The sidecars SQLite may keep next to a database. They belong to that one file: left behind,
// a stale write-ahead log or hot journal would be replayed into whatever file takes its name.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

enum class Verdict {
  Sound,
  Unreadable,  // the file is there but is not a store we can trust: move it aside
  Failed,      // the file may be fine but we cannot get at it (locked, permissions, I/O)
};

struct Outcome {
  Verdict verdict = Verdict::Sound;
  std::string why;
};

Verdict Classify(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Unreadable
                                                               : Verdict::Failed;
}

Outcome Fail(sqlite3* db, int rc, const std::string& what) {
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {Classify(rc), what + ": " + message};
}

const char* KindName(SettingsStore::Kind kind) {
  switch (kind) {
    case SettingsStore::Kind::Int:
      return "int";
    case SettingsStore::Kind::Float:
      return "float";
    case SettingsStore::Kind::String:
      return "string";
  }
  return "int";
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

bool ReadEntry(sqlite3_stmt* row, SettingsStore::Entry* entry) {
  if (sqlite3_column_type(row, 0) == SQLITE_NULL) return false;
  entry->key = ColumnText(row, 0);
  std::string kind = ColumnText(row, 1);
  if (kind == "int") {
    entry->kind = SettingsStore::Kind::Int;
    sqlite3_int64 value = sqlite3_column_int64(row, 2);
    // A hand-edited file may hold a wider integer than the game ever wrote.
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) value = std::numeric_limits<int>::min();
    entry->intValue = static_cast<int>(value);
  } else if (kind == "float") {
    entry->kind = SettingsStore::Kind::Float;
    // SQLite stores a NaN as NULL; reading it back as NaN keeps the value the game wrote.
    entry->floatValue = sqlite3_column_type(row, 2) == SQLITE_NULL
                            ? std::numeric_limits<float>::quiet_NaN()
                            : static_cast<float>(sqlite3_column_double(row, 2));
  } else if (kind == "string") {
    entry->kind = SettingsStore::Kind::String;
    entry->stringValue = ColumnText(row, 2);
  } else {
    return false;
  }
  return true;
}

std::string AsidePathFor(const std::string& path) {
  std::string base =
      path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "." + std::to_string(n);
  return aside;
}

}  // namespace

struct SettingsStore::Backend {
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;

  Backend() = default;
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  ~Backend() { Close(); }

  void Close() {
    for (sqlite3_stmt** statement : {&begin, &commit, &rollback, &upsert, &select}) {
      sqlite3_finalize(*statement);
      *statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
  }

  // Opens `file` and makes sure it is a store we can read whole. With `writable` the file is
  // created when missing and set up for writing; without it nothing on disk is touched.
  Outcome Attach(const std::string& file, bool writable, std::map<std::string, Entry>* into) {
    Outcome outcome = Check(file, writable, into);
    // Closing would checkpoint the write-ahead log into the damaged file and delete it; both
    // belong with the file when it is moved aside, as they were.
    if (outcome.verdict == Verdict::Unreadable && db)
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return outcome;
  }

  Outcome Check(const std::string& file, bool writable, std::map<std::string, Entry>* into) {
    int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    Outcome checked = QuickCheck();
    if (checked.verdict != Verdict::Sound) return checked;
    if (writable) {
      // WAL with synchronous=NORMAL survives a killed process and keeps the per-frame commit
      // free of fsync; only a power cut can lose the last few commits, never tear one.
      std::string mode;
      rc = Scalar("PRAGMA journal_mode=WAL", &mode);
      if (rc != SQLITE_OK) return Fail(db, rc, "journal mode");
      if (mode != "wal")
        Log::Warning("settings store: " + file + " runs in journal mode " + mode + ", not wal");
      rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return Fail(db, rc, "synchronous");
    }

    Outcome schema = EnsureTable(writable);
    if (schema.verdict != Verdict::Sound) return schema;
    return Load(into);
  }

  Outcome QuickCheck() {
    std::string result;
    int rc = Scalar("PRAGMA quick_check", &result);
    if (rc != SQLITE_OK) return Fail(db, rc, "quick_check");
    if (result != "ok") {
      // The report spans lines; the log wants one.
      for (char& c : result)
        if (c == '\n') c = ' ';
      return {Verdict::Unreadable, "quick_check: " + result};
    }
    return {};
  }

  Outcome EnsureTable(bool writable) {
    sqlite3_stmt* list = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &list, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "schema");
    int objects = 0;
    bool hasPrefs = false;
    while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
      ++objects;
      if (ColumnText(list, 0) == "table" && ColumnText(list, 1) == "prefs") hasPrefs = true;
    }
    sqlite3_finalize(list);
    if (rc != SQLITE_DONE) return Fail(db, rc, "schema");

    if (!hasPrefs) {
      // Only an empty database is ours to set up; any other one belongs to someone else.
      if (objects > 0 || !writable) return {Verdict::Unreadable, "no prefs table"};
      rc = sqlite3_exec(db,
                        "CREATE TABLE prefs("
                        "key TEXT PRIMARY KEY NOT NULL, "
                        "kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), "
                        "value)",
                        nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return Fail(db, rc, "create prefs table");
    }

    // Preparing is what proves the table has the columns and key constraint we rely on.
    struct Wanted {
      sqlite3_stmt** statement;
      const char* sql;
    };
    const Wanted wanted[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&upsert,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&select, "SELECT key, kind, value FROM prefs"},
    };
    for (const Wanted& w : wanted) {
      rc = sqlite3_prepare_v3(db, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.statement, nullptr);
      if (rc != SQLITE_OK) {
        Outcome failed = Fail(db, rc, "prefs table unusable");
        if ((rc & 0xff) == SQLITE_ERROR) failed.verdict = Verdict::Unreadable;
        return failed;
      }
    }
    return {};
  }

  Outcome Load(std::map<std::string, Entry>* into) {
    std::map<std::string, Entry> loaded;
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      Entry entry;
      if (ReadEntry(select, &entry))
        loaded[entry.key] = std::move(entry);
      else
        ++skipped;
    }
    Outcome outcome = rc == SQLITE_DONE ? Outcome{} : Fail(db, rc, "read prefs");
    sqlite3_reset(select);
    if (outcome.verdict != Verdict::Sound) return outcome;
    if (skipped > 0)
      Log::Warning("settings store: skipped " + std::to_string(skipped) + " unreadable rows");
    if (into) *into = std::move(loaded);
    return {};
  }

  int Scalar(const char* sql, std::string* result) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      *result = ColumnText(statement, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
  }

  // Steps a kept statement once and readies it for the next commit; the message is read
  // before the reset so it names the failure and not the reset.
  bool Run(sqlite3_stmt* statement, std::string* why) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok && why->empty()) *why = sqlite3_errmsg(db);
    sqlite3_reset(statement);
    return ok;
  }

  bool Write(const Entry& entry, std::string* why) {
    sqlite3_bind_text(upsert, 1, entry.key.data(), static_cast<int>(entry.key.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert, 2, KindName(entry.kind), -1, SQLITE_STATIC);
    switch (entry.kind) {
      case Kind::Int:
        sqlite3_bind_int(upsert, 3, entry.intValue);
        break;
      case Kind::Float:
        sqlite3_bind_double(upsert, 3, static_cast<double>(entry.floatValue));
        break;
      case Kind::String:
        sqlite3_bind_text(upsert, 3, entry.stringValue.data(),
                          static_cast<int>(entry.stringValue.size()), SQLITE_TRANSIENT);
        break;
    }
    bool ok = Run(upsert, why);
    sqlite3_clear_bindings(upsert);
    return ok;
  }

  // Keeps the garbage for whoever wants to look at it, and out of the way of the fresh store.
  static bool MoveAside(const std::string& path, const std::string& why) {
    std::string aside = AsidePathFor(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
      Log::Error("settings store: " + path + " is not a readable store (" + why +
                 ") and could not be moved to " + aside + ": " + ec.message());
      return false;
    }
    for (const char* sidecar : kSidecars) {
      std::string from = path + sidecar;
      if (!fs::exists(from, ec)) continue;
      fs::rename(from, aside + sidecar, ec);
      if (ec) {
        Log::Warning("settings store: could not move " + from + " aside: " + ec.message());
        fs::remove(from, ec);
      }
    }
    Log::Error("settings store: " + path + " is not a readable store (" + why + "); moved it to " +
               aside);
    return true;
  }

  static void RestoreGoodCopy(const std::string& path) {
    std::string good = path + ".good";
    std::error_code ec;
    if (!fs::exists(good, ec)) {
      Log::Warning("settings store: no good copy of " + path + "; starting empty");
      return;
    }
    {
      Backend probe;
      std::map<std::string, Entry> ignored;
      Outcome outcome = probe.Attach(good, false, &ignored);
      if (outcome.verdict != Verdict::Sound) {
        Log::Warning("settings store: good copy " + good + " is not usable either (" + outcome.why +
                     "); starting empty");
        return;
      }
    }
    fs::copy_file(good, path, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      Log::Warning("settings store: could not restore " + good + ": " + ec.message() +
                   "; starting empty");
      fs::remove(path, ec);
      return;
    }
    Log::Info("settings store: restored " + path + " from " + good);
  }

  // Copies the store into "<file>.good" by way of a temporary file and a rename, so that a crash
  // halfway leaves the previous good copy whole.
  static void RefreshGoodCopy(sqlite3* source, const std::string& path) {
    std::string good = path + ".good";
    std::string temporary = good + ".tmp";
    std::error_code ec;
    fs::remove(temporary, ec);
    for (const char* sidecar : kSidecars) fs::remove(temporary + sidecar, ec);

    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    std::string why;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(copy, kBusyTimeoutMs);
      sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
      if (backup) {
        sqlite3_backup_step(backup, -1);
        rc = sqlite3_backup_finish(backup);
      } else {
        rc = sqlite3_errcode(copy);
      }
      // The copy inherits WAL mode from its source; a plain rollback-mode file can later be
      // checked read-only without creating sidecars next to it.
      if (rc == SQLITE_OK)
        rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) why = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc);
    sqlite3_close(copy);

    if (why.empty()) {
      fs::rename(temporary, good, ec);
      if (ec) why = ec.message();
    }
    if (!why.empty()) {
      Log::Warning("settings store: could not refresh " + good + ": " + why);
      fs::remove(temporary, ec);
    }
  }
};

namespace {

std::atomic<SettingsStore*> installedStore{nullptr};

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
  if (backend_ && !pending_.empty())
    Log::Warning("settings store: dropping " + std::to_string(pending_.size()) +
                 " uncommitted changes to " + path_);
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      Log::Error("settings store: cannot create folder " + parent.string() + ": " + ec.message());
      return nullptr;
    }
  }

  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->path_ = path;
  auto backend = std::make_unique<Backend>();
  Outcome outcome = backend->Attach(path, true, &store->entries_);
  if (outcome.verdict == Verdict::Unreadable) {
    backend->Close();
    store->entries_.clear();
    if (!Backend::MoveAside(path, outcome.why)) return nullptr;
    Backend::RestoreGoodCopy(path);
    backend = std::make_unique<Backend>();
    outcome = backend->Attach(path, true, &store->entries_);
  }
  if (outcome.verdict != Verdict::Sound) {
    Log::Error("settings store: cannot open " + path + " (" + outcome.why + ")");
    return nullptr;
  }

  Backend::RefreshGoodCopy(backend->db, path);
  store->backend_ = std::move(backend);
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore());
}

std::string SettingsStore::DefaultFolder() {
  auto variable = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  if (std::string data = variable("COPPERWAVE_DATA"); !data.empty()) return data;
  if (std::string xdg = variable("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/copperwave";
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
}

bool SettingsStore::Commit() {
  if (pending_.empty()) return true;
  if (!backend_) {
    pending_.clear();
    return true;
  }

  std::string why;
  bool ok = backend_->Run(backend_->begin, &why);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
    ok = backend_->Write(it->second, &why);
  if (ok) ok = backend_->Run(backend_->commit, &why);
  if (ok) {
    pending_.clear();
    return true;
  }

  // SQLite ends the transaction by itself after some errors; roll back only what is still open.
  if (!sqlite3_get_autocommit(backend_->db)) {
    std::string ignored;
    backend_->Run(backend_->rollback, &ignored);
  }
  Log::Error("settings store: commit of " + std::to_string(pending_.size()) + " changes to " +
             path_ + " failed (" + why + "); they stay pending");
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

SettingsStore& Prefs::Store() {
  if (SettingsStore* store = installedStore.load()) return *store;
  static const std::unique_ptr<SettingsStore> fallback = SettingsStore::InMemory();
  return *fallback;
}

void Prefs::Use(SettingsStore* store) {
  installedStore.store(store);
}

}  // namespace cw
