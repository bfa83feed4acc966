#pragma once

#include <string>

#include "platform/store/StoreError.h"

namespace cw {

// The folder a store file lives in; "." for a bare file name.
std::string FolderOf(const std::string& file);

// Why the saved game cannot be written, in words a player can act on: the cause behind a
// failed open or commit, told apart from SQLite's codes, the system's error and a look at the
// files.
class StoreProblem {
 public:
  enum class Cause {
    None,
    Locked,             // another program holds the write lock
    NoSpace,            // the device is full
    DirectoryInTheWay,  // a folder stands where the file should be
    ReadOnlyFolder,     // the data folder (or its file system) cannot be written
    ReadOnlyFile,       // the file itself cannot be written
    InUse,              // another copy of the game has the saved game open
    NoFile,             // the run has no data folder to keep the saved game in
    Other,
  };

  StoreProblem() = default;
  StoreProblem(Cause cause, std::string text);
  // `vfs` is the SQLite file layer the store uses: its idea of what can be written counts.
  static StoreProblem Diagnose(const StoreError& error, const std::string& file,
                               const std::string& vfs);

  Cause cause() const { return cause_; }
  // "no space left on the device for /home/p/.local/share/copperwave/saves.db"
  const std::string& text() const { return text_; }
  explicit operator bool() const { return cause_ != Cause::None; }

 private:
  Cause cause_ = Cause::None;
  std::string text_;
};

}  // namespace cw
