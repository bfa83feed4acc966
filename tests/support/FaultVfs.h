#pragma once

#include <string>

namespace cw::test_support {

// A file layer under SQLite that hands everything to the system's own, except that for the
// files of one folder it acts out a read-only folder, read-only files or a full disk, with the
// result codes and system errors the real ones give a user who is not root. The tests run as
// root, for whom permission bits stop nothing, and filling a real disk is slow and shared; a
// store under test goes through this layer by its name.
class FaultVfs {
 public:
  enum Fault : unsigned {
    kNone = 0,
    kReadOnlyFolder = 1,   // nothing can be made or removed in the folder, as with mode 555
    kReadOnlyFiles = 2,    // the files there open for reading only, as with mode 444
    kDiskFull = 4,         // no file there can grow, its shared-memory file neither
    kUnreadableFiles = 8,  // the files there do not open at all, as with mode 000
  };

  // The layer's name for SQLite; registers it on first use.
  static const char* Name();
  // Acts out `faults` for the files in `folder` from now on.
  static void Set(const std::string& folder, unsigned faults);
  static void Clear() { Set({}, kNone); }
};

// Faults for the length of a scope.
class ScopedFaults {
 public:
  ScopedFaults(const std::string& folder, unsigned faults) { FaultVfs::Set(folder, faults); }
  ~ScopedFaults() { FaultVfs::Clear(); }
  ScopedFaults(const ScopedFaults&) = delete;
  ScopedFaults& operator=(const ScopedFaults&) = delete;
};

}  // namespace cw::test_support
