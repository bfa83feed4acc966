#pragma once

#include <string>
#include <utility>

namespace cw {

// What went wrong with the saved game's file, with what it takes to tell the causes apart.
struct StoreError {
  enum class Kind {
    None,
    Unreadable,  // the file is there but is no store we can trust: it goes aside
    Failed,      // the file may be fine but we cannot get at it (locked, read-only, full, ...)
  };
  Kind kind = Kind::None;
  int code = 0;         // SQLite's extended result code, 0 for a file-system error
  int systemErrno = 0;  // the operating system's error behind it, when one is known
  std::string message;

  explicit operator bool() const { return kind != Kind::None; }
  static StoreError Failure(int code, int systemErrno, std::string message) {
    return {Kind::Failed, code, systemErrno, std::move(message)};
  }
  static StoreError Damage(std::string message) {
    return {Kind::Unreadable, 0, 0, std::move(message)};
  }
};

}  // namespace cw
