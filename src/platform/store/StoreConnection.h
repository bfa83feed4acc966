#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/store/SettingsStore.h"
#include "platform/store/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cw {

// One SQLite connection to a saved-game file: opening and checking it, reading its rows,
// writing a set of changes as one transaction, copying it.
class StoreConnection {
 public:
  using Entries = std::map<std::string, SettingsStore::Entry>;

  // The mark in every saved game's header, so that a database of another program (or its
  // write-ahead log) is never taken for one.
  static constexpr std::uint32_t kApplicationId = 0x43575356;

  enum class Mode {
    Shared,     // the usual: other programs may read the file while the game runs
    Exclusive,  // no shared-memory file, for when that file cannot be made or grown
  };

  // Opens `file` for writing (creating a new store in a new or empty file) and reads every row
  // into `into`. When the shared-memory file beside it cannot be used the connection runs
  // without one, in Exclusive mode. `lockWaitMs` is how long a statement waits for another
  // writer's lock.
  static std::unique_ptr<StoreConnection> OpenForWriting(const std::string& file,
                                                         const std::string& vfs, int lockWaitMs,
                                                         Entries* into, StoreError* error);
  // Reads every row of the store at `file` and creates or changes nothing beside it;
  // `withLog` also applies its write-ahead log (which needs the shared-memory file).
  static bool Read(const std::string& file, const std::string& vfs, bool withLog, Entries* into,
                   StoreError* error);

  ~StoreConnection();
  StoreConnection(const StoreConnection&) = delete;
  StoreConnection& operator=(const StoreConnection&) = delete;

  // Writes `changes` in one transaction: all of them land or none does.
  bool Write(const Entries& changes, StoreError* error);
  // Copies the whole store into a new file at `file` (replacing it).
  bool CopyTo(const std::string& file, const std::string& vfs, StoreError* error);
  void SetLockWait(int ms);
  // Whether `file` is still the file this connection opened, and not deleted or replaced by
  // another one: writes to a file that is gone would reach no one.
  bool StillAt(const std::string& file) const;
  // Closing then neither checkpoints the log into the file nor deletes it, so both can be
  // moved aside as they were.
  void LeaveFilesAsTheyAre();

  Mode mode() const { return mode_; }
  // Why the shared-memory file could not be used, in Exclusive mode.
  const StoreError& sharedMemoryError() const { return sharedMemoryError_; }

 private:
  struct Schema;
  StoreConnection() = default;

  bool Attach(const std::string& name, const std::string& vfs, int flags, bool exclusive,
              int lockWaitMs, Entries* into, StoreError* error);
  bool Setup(const std::string& name, bool writable, StoreError* error);
  bool CheckPages(StoreError* error);
  bool ReadSchema(Schema* schema, StoreError* error);
  bool CreateStore(StoreError* error);
  bool MarkStore(StoreError* error);
  bool UseWriteAheadLog(const std::string& name, StoreError* error);
  bool Prepare(bool writable, StoreError* error);
  bool Load(Entries* into, StoreError* error);
  bool Run(sqlite3_stmt* statement, StoreError* error);
  bool WriteEntry(const SettingsStore::Entry& entry, StoreError* error);
  StoreError ErrorOf(int rc, const std::string& what) const;
  void NoteFile(const std::string& file);
  int Scalar(const std::string& sql, std::string* result);
  int ScalarInt(const std::string& sql, std::int64_t* result);
  void Close();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* stamp_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  std::uint32_t storeId_ = 0;
  // The file as opened; 0 and 0 when it could not be told.
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  bool fileOpen_ = false;
  Mode mode_ = Mode::Shared;
  StoreError sharedMemoryError_;
};

}  // namespace cw
