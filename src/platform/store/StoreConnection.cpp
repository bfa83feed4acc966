#include "platform/store/StoreConnection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "platform/base/Log.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using Kind = SettingsStore::Kind;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), "
    "value)";

StoreError ErrorFrom(sqlite3* db, int rc, const std::string& what) {
  int primary = rc & 0xff;
  StoreError error;
  error.kind = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? StoreError::Kind::Unreadable
                                                                     : StoreError::Kind::Failed;
  error.code = rc;
  error.systemErrno = db ? sqlite3_system_errno(db) : 0;
  error.message = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return error;
}

bool Fail(StoreError* error, StoreError value) {
  *error = std::move(value);
  return false;
}

// The failures of a first read that come from the shared-memory file (it cannot be made or
// grown, or the folder keeps the log from being made) rather than from the database itself;
// a connection that holds the file alone does without that file.
bool SharedMemoryTrouble(int code) {
  switch (code) {
    case SQLITE_IOERR_SHMOPEN:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_SHMLOCK:
    case SQLITE_IOERR_SHMMAP:
    case SQLITE_READONLY_CANTINIT:
    case SQLITE_READONLY_DIRECTORY:
    case SQLITE_CANTOPEN:
      return true;
    default:
      return false;
  }
}

// A URI for `path`, so that read-only opens can say how (mode=ro, immutable=1).
std::string UriFor(const std::string& path, const char* query) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  std::string uri = "file:";
  for (unsigned char c : (ec ? fs::path(path) : absolute).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?" + query;
}

// Tells two saved games apart; kept in the header's user version, which every commit rewrites.
std::uint32_t NewStoreId() {
  std::random_device entropy;
  std::uint32_t id = 0;
  while (id == 0) id = entropy() & 0x7fffffffu;
  return id;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Int:
      return "int";
    case Kind::Float:
      return "float";
    case Kind::String:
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
    entry->kind = Kind::Int;
    sqlite3_int64 value = sqlite3_column_int64(row, 2);
    // A hand-edited file may hold a wider integer than the game ever wrote.
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) value = std::numeric_limits<int>::min();
    entry->intValue = static_cast<int>(value);
  } else if (kind == "float") {
    entry->kind = Kind::Float;
    // SQLite stores a NaN as NULL; reading it back as NaN keeps the value the game wrote.
    entry->floatValue = sqlite3_column_type(row, 2) == SQLITE_NULL
                            ? std::numeric_limits<float>::quiet_NaN()
                            : static_cast<float>(sqlite3_column_double(row, 2));
  } else if (kind == "string") {
    entry->kind = Kind::String;
    entry->stringValue = ColumnText(row, 2);
  } else {
    return false;
  }
  return true;
}

}  // namespace

struct StoreConnection::Schema {
  int objects = 0;
  bool hasPrefs = false;
  std::uint32_t applicationId = 0;
  std::uint32_t userVersion = 0;
};

std::unique_ptr<StoreConnection> StoreConnection::OpenForWriting(const std::string& file,
                                                                 const std::string& vfs,
                                                                 int lockWaitMs, Entries* into,
                                                                 StoreError* error) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::unique_ptr<StoreConnection> shared(new StoreConnection());
  if (shared->Attach(file, vfs, flags, false, lockWaitMs, into, error)) {
    shared->NoteFile(file);
    return shared;
  }
  if (!shared->fileOpen_ || error->kind != StoreError::Kind::Failed ||
      !SharedMemoryTrouble(error->code))
    return nullptr;

  // Nothing was read, so nothing is lost by closing and starting over without shared memory.
  StoreError sharedMemory = std::move(*error);
  *error = {};
  shared.reset();
  std::unique_ptr<StoreConnection> alone(new StoreConnection());
  if (!alone->Attach(file, vfs, flags, true, lockWaitMs, into, error)) return nullptr;
  alone->mode_ = Mode::Exclusive;
  alone->sharedMemoryError_ = std::move(sharedMemory);
  alone->NoteFile(file);
  return alone;
}

bool StoreConnection::Read(const std::string& file, const std::string& vfs, bool withLog,
                           Entries* into, StoreError* error) {
  StoreConnection reader;
  return reader.Attach(UriFor(file, withLog ? "mode=ro" : "immutable=1"), vfs,
                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false, 0, into, error);
}

StoreConnection::~StoreConnection() {
  Close();
}

void StoreConnection::Close() {
  for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &stamp_, &select_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

bool StoreConnection::Attach(const std::string& name, const std::string& vfs, int flags,
                             bool exclusive, int lockWaitMs, Entries* into, StoreError* error) {
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, vfs.empty() ? nullptr : vfs.c_str());
  if (rc != SQLITE_OK) {
    *error = ErrorOf(db_ ? sqlite3_extended_errcode(db_) : rc, "open");
    return false;
  }
  fileOpen_ = true;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, lockWaitMs);
  bool writable = (flags & SQLITE_OPEN_READWRITE) != 0;
  if (writable && sqlite3_db_readonly(db_, "main") == 1) {
    // Reading now would leave a read-only shared-memory file behind that keeps out a later
    // writer, so the file is let go before anything is read.
    *error = StoreError::Failure(SQLITE_READONLY, 0, "open: the file can only be read");
    return false;
  }
  if (exclusive) {
    rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      *error = ErrorOf(rc, "locking mode");
      return false;
    }
  }
  bool ok = Setup(name, writable, error) && Load(into, error);
  // Closing would checkpoint the write-ahead log into the damaged file and delete it; both
  // belong with the file when it is moved aside, as they were.
  if (!ok && error->kind == StoreError::Kind::Unreadable) LeaveFilesAsTheyAre();
  return ok;
}

bool StoreConnection::Setup(const std::string& name, bool writable, StoreError* error) {
  if (!CheckPages(error)) return false;
  Schema schema;
  if (!ReadSchema(&schema, error)) return false;
  if (schema.applicationId != 0 && schema.applicationId != kApplicationId)
    return Fail(error, StoreError::Damage("application id " + std::to_string(schema.applicationId) +
                                          ": a database of another program"));
  if (!schema.hasPrefs) {
    // Only an empty database is ours to set up; any other one belongs to someone else.
    if (schema.objects > 0 || !writable) return Fail(error, StoreError::Damage("no prefs table"));
    if (!CreateStore(error)) return false;
  } else {
    storeId_ = schema.userVersion;
    // A table of that name with other columns is another program's: found out before the
    // file is switched to a log or marked, so that it is set aside as it was.
    sqlite3_stmt* probe = nullptr;
    int rc =
        sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &probe, nullptr);
    std::string why = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) return Fail(error, StoreError::Damage("prefs table unusable: " + why));
  }
  if (writable) {
    if (!UseWriteAheadLog(name, error)) return false;
    // A store from before the mark existed gets one now.
    bool unmarked = schema.applicationId == 0 || storeId_ == 0;
    if (schema.hasPrefs && unmarked && !MarkStore(error)) return false;
  }
  return Prepare(writable, error);
}

bool StoreConnection::CheckPages(StoreError* error) {
  // A file that lost part of its last page reads the missing bytes as zeros, which the page
  // check takes for a value: a cut that is not on a page boundary is damage of its own.
  std::int64_t pageSize = 0;
  sqlite3_file* file = nullptr;
  sqlite3_int64 bytes = 0;
  if (ScalarInt("PRAGMA page_size", &pageSize) == SQLITE_OK && pageSize > 0 &&
      sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
      file->pMethods && file->pMethods->xFileSize(file, &bytes) == SQLITE_OK &&
      bytes % pageSize != 0)
    return Fail(error, StoreError::Damage("the file ends inside a page (" + std::to_string(bytes) +
                                          " bytes): it was cut short"));
  std::string result;
  int rc = Scalar("PRAGMA quick_check", &result);
  if (rc != SQLITE_OK) return Fail(error, ErrorOf(rc, "quick_check"));
  if (result != "ok") {
    // The report spans lines; the log wants one.
    for (char& c : result)
      if (c == '\n') c = ' ';
    return Fail(error, StoreError::Damage("quick_check: " + result));
  }
  return true;
}

bool StoreConnection::ReadSchema(Schema* schema, StoreError* error) {
  sqlite3_stmt* list = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_master", -1, &list, nullptr);
  if (rc != SQLITE_OK) return Fail(error, ErrorOf(rc, "schema"));
  while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
    ++schema->objects;
    if (ColumnText(list, 0) == "table" && ColumnText(list, 1) == "prefs") schema->hasPrefs = true;
  }
  sqlite3_finalize(list);
  if (rc != SQLITE_DONE) return Fail(error, ErrorOf(rc, "schema"));

  // Both are signed in SQLite and unsigned in the header; the bits are what count.
  std::int64_t applicationId = 0, userVersion = 0;
  if ((rc = ScalarInt("PRAGMA application_id", &applicationId)) != SQLITE_OK ||
      (rc = ScalarInt("PRAGMA user_version", &userVersion)) != SQLITE_OK)
    return Fail(error, ErrorOf(rc, "header"));
  schema->applicationId = static_cast<std::uint32_t>(applicationId);
  schema->userVersion = static_cast<std::uint32_t>(userVersion);
  return true;
}

// A new file is set up before it becomes a write-ahead-log database, so the header with its
// marks is in the file itself from the start and never only in a log.
bool StoreConnection::CreateStore(StoreError* error) {
  storeId_ = NewStoreId();
  std::string sql = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
                    "; PRAGMA user_version=" + std::to_string(storeId_) + "; " + kCreateTable +
                    "; COMMIT";
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  *error = ErrorOf(rc, "create prefs table");
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool StoreConnection::MarkStore(StoreError* error) {
  storeId_ = NewStoreId();
  std::string sql = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
                    "; PRAGMA user_version=" + std::to_string(storeId_) + "; COMMIT";
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  *error = ErrorOf(rc, "mark the store");
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool StoreConnection::UseWriteAheadLog(const std::string& name, StoreError* error) {
  // WAL with synchronous=NORMAL survives a killed process and keeps the per-frame commit free
  // of fsync; only a power cut can lose the last few commits, never tear one.
  std::string mode;
  int rc = Scalar("PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return Fail(error, ErrorOf(rc, "journal mode"));
  if (mode != "wal")
    Log::Warning("settings store: " + name + " runs in journal mode " + mode + ", not wal");
  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(error, ErrorOf(rc, "synchronous"));
  // A statement's scratch space stays in memory: no temporary file to fail on a full disk, and
  // no temporary page cache made and dropped by every commit.
  rc = sqlite3_exec(db_, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(error, ErrorOf(rc, "temp store"));
  return true;
}

bool StoreConnection::Prepare(bool writable, StoreError* error) {
  // Preparing is what proves the table has the columns and key constraint we rely on.
  struct Wanted {
    sqlite3_stmt** statement;
    std::string sql;
  };
  std::vector<Wanted> wanted = {{&select_, "SELECT key, kind, value FROM prefs"}};
  if (writable) {
    wanted.push_back({&begin_, "BEGIN IMMEDIATE"});
    wanted.push_back({&commit_, "COMMIT"});
    wanted.push_back({&rollback_, "ROLLBACK"});
    wanted.push_back(
        {&upsert_,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"});
    // Rewriting the header page in every transaction puts the store's mark into every one of
    // its log's transactions, which is how a log of another database is told apart.
    wanted.push_back({&stamp_, "PRAGMA user_version=" + std::to_string(storeId_)});
  }
  for (const Wanted& w : wanted) {
    int rc =
        sqlite3_prepare_v3(db_, w.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, w.statement, nullptr);
    if (rc != SQLITE_OK) {
      *error = ErrorOf(rc, "prefs table unusable");
      if ((rc & 0xff) == SQLITE_ERROR) error->kind = StoreError::Kind::Unreadable;
      return false;
    }
  }
  return true;
}

bool StoreConnection::Load(Entries* into, StoreError* error) {
  Entries loaded;
  int skipped = 0;
  int rc;
  while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
    SettingsStore::Entry entry;
    if (ReadEntry(select_, &entry))
      loaded[entry.key] = std::move(entry);
    else
      ++skipped;
  }
  if (rc != SQLITE_DONE) *error = ErrorOf(rc, "read prefs");
  sqlite3_reset(select_);
  if (rc != SQLITE_DONE) return false;
  if (skipped > 0)
    Log::Warning("settings store: skipped " + std::to_string(skipped) + " unreadable rows");
  if (into) *into = std::move(loaded);
  return true;
}

bool StoreConnection::Write(const Entries& changes, StoreError* error) {
  bool ok = Run(begin_, error);
  for (auto it = changes.begin(); ok && it != changes.end(); ++it)
    ok = WriteEntry(it->second, error);
  ok = ok && Run(stamp_, error) && Run(commit_, error);
  // SQLite ends the transaction by itself after some errors; roll back only what is still open.
  if (!ok && !sqlite3_get_autocommit(db_)) {
    StoreError ignored;
    Run(rollback_, &ignored);
  }
  return ok;
}

// Steps a kept statement once and readies it for the next commit; the error is read before the
// reset so it names the failure and not the reset.
bool StoreConnection::Run(sqlite3_stmt* statement, StoreError* error) {
  int rc = sqlite3_step(statement);
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok && !*error) *error = ErrorOf(rc, "commit");
  sqlite3_reset(statement);
  return ok;
}

bool StoreConnection::WriteEntry(const SettingsStore::Entry& entry, StoreError* error) {
  sqlite3_bind_text(upsert_, 1, entry.key.data(), static_cast<int>(entry.key.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_text(upsert_, 2, KindName(entry.kind), -1, SQLITE_STATIC);
  switch (entry.kind) {
    case Kind::Int:
      sqlite3_bind_int(upsert_, 3, entry.intValue);
      break;
    case Kind::Float:
      sqlite3_bind_double(upsert_, 3, static_cast<double>(entry.floatValue));
      break;
    case Kind::String:
      sqlite3_bind_text(upsert_, 3, entry.stringValue.data(),
                        static_cast<int>(entry.stringValue.size()), SQLITE_TRANSIENT);
      break;
  }
  bool ok = Run(upsert_, error);
  sqlite3_clear_bindings(upsert_);
  return ok;
}

bool StoreConnection::CopyTo(const std::string& file, const std::string& vfs, StoreError* error) {
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           vfs.empty() ? nullptr : vfs.c_str());
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(copy, 1);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
    if (backup) {
      sqlite3_backup_step(backup, -1);
      rc = sqlite3_backup_finish(backup);
    } else {
      rc = sqlite3_extended_errcode(copy);
    }
    // The copy inherits WAL mode from its source; a plain rollback-mode file can later be
    // read without creating sidecars next to it.
    if (rc == SQLITE_OK)
      rc = sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) *error = ErrorFrom(copy, rc, "copy");
  sqlite3_close(copy);
  return rc == SQLITE_OK;
}

void StoreConnection::NoteFile(const std::string& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return;
  device_ = static_cast<std::uint64_t>(info.st_dev);
  inode_ = static_cast<std::uint64_t>(info.st_ino);
}

bool StoreConnection::StillAt(const std::string& file) const {
  if (device_ == 0 && inode_ == 0) return true;
  struct stat info {};
  return stat(file.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_dev) == device_ &&
         static_cast<std::uint64_t>(info.st_ino) == inode_;
}

void StoreConnection::SetLockWait(int ms) {
  sqlite3_busy_timeout(db_, ms);
}

void StoreConnection::LeaveFilesAsTheyAre() {
  if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

StoreError StoreConnection::ErrorOf(int rc, const std::string& what) const {
  return ErrorFrom(db_, rc, what);
}

int StoreConnection::ScalarInt(const std::string& sql, std::int64_t* result) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    *result = sqlite3_column_int64(statement, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

int StoreConnection::Scalar(const std::string& sql, std::string* result) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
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

}  // namespace cw
