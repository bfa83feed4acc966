#pragma once

#include <string>

#include "platform/store/StoreConnection.h"
#include "platform/store/StoreError.h"

namespace cw {

// The saved game's files as files: the store, the sidecars SQLite keeps beside it and the last
// good copy ("<store>.good"). Whatever is set aside is renamed, never deleted, so that nothing
// the player had is gone for good.
class StoreFiles {
 public:
  using Entries = StoreConnection::Entries;

  // Moves a write-ahead log that belongs to another database (and its shared-memory file) out
  // of the store's way before SQLite would apply it, with one warning line. False when such a
  // log is there and cannot be moved: the store must not be opened for writing then.
  static bool SetAsideForeignLog(const std::string& store, StoreError* error);
  // Whether the store is missing or holds no bytes at all: nothing to open, so the good copy
  // is the saved game.
  static bool MissingOrEmpty(const std::string& store);
  // Moves the sidecars of a missing or empty store aside: they belong to no file any more, and
  // SQLite would apply a leftover log to whatever file takes the name.
  static void SetAsideOrphans(const std::string& store);
  // Moves the store and its sidecars to "<store>.<label>-<time>", with one error line.
  static bool MoveAside(const std::string& store, const std::string& label, const std::string& why);
  // Puts the good copy in the store's place when it is sound. `what` says what was wrong with
  // the store ("is missing", "is empty", "was damaged"), for the line that says so.
  static bool RestoreGoodCopy(const std::string& store, const std::string& vfs,
                              const std::string& what);
  // How many keys the good copy holds, or -1 when there is none that can be read.
  static int GoodCopyKeys(const std::string& store, const std::string& vfs);
  // Replaces the good copy with a copy of the open store by way of a temporary file and a
  // rename, so that a crash halfway leaves the previous good copy whole.
  static bool RefreshGoodCopy(StoreConnection& source, const std::string& store,
                              const std::string& vfs, StoreError* error);
  // Reads the rows of the store, or else of its good copy, without writing anything; returns
  // the file they came from, or "" when neither can be read.
  static std::string ReadWhatCanBeRead(const std::string& store, const std::string& vfs,
                                       Entries* into);
};

}  // namespace cw
