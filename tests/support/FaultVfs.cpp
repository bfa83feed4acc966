/*
 * Registers a SQLite file layer called "cw-fault" that passes calls on to the default layer and
 * answers some of them with an acted-out failure. Set stores a folder and fault bits in the one
 * shared Faults record, which the methods that can fail consult at each call. Open builds a File
 * whose tail is the real layer's own file; SQLite then calls through kMethods, which reach that
 * file with RealOf. Failing result codes leave through Act, whose system error GetLastError
 * reports afterwards. Register has to run before Real is used, which Name sees to.
 */
#include "support/FaultVfs.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace cw::test_support {
namespace {

struct Faults {
  // Held without a trailing slash, as Affects expects the slash right after it; empty means no
  // file is affected.
  std::string folder;  // the files directly inside it are affected
  unsigned active = FaultVfs::kNone;
  int lastErrno = 0;  // the system error of the last fault acted out
};

Faults& Current() {
  static Faults faults;
  return faults;
}

bool Has(unsigned fault) {
  return (Current().active & fault) != 0;
}

// The slash check keeps siblings out: folder "/tmp/a" matches "/tmp/a/db" but not "/tmp/ab/db".
// Equal prefixes mean the path is at least as long as the folder, so the index reaches its
// terminator at worst. SQLite passes a null name for temporary files, which never match.
bool Affects(const char* path) {
  const std::string& folder = Current().folder;
  return path && !folder.empty() && std::strncmp(path, folder.c_str(), folder.size()) == 0 &&
         path[folder.size()] == '/';
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// What a failing system call leaves for SQLite to read back through xGetLastError.
int Act(int code, int systemErrno) {
  Current().lastErrno = systemErrno;
  return code;
}

sqlite3_vfs gShim;

sqlite3_vfs* Real() {
  return static_cast<sqlite3_vfs*>(gShim.pAppData);
}

// Our part of an open file, followed in the same block by the real layer's file.
struct File {
  // Must stay the first member: SQLite holds only a sqlite3_file pointer, and the methods cast it
  // back to File.
  sqlite3_file base;
  sqlite3_file* real;
  char path[512];  // empty for SQLite's temporary files
};
// Rounded up to a multiple of 8 so that the real file behind it starts aligned: 528 stays 528, 529
// would become 536.
constexpr std::size_t kHead = (sizeof(File) + 7) / 8 * 8;

sqlite3_file* RealOf(sqlite3_file* file) {
  return reinterpret_cast<File*>(file)->real;
}
const sqlite3_io_methods& RealMethods(sqlite3_file* file) {
  return *RealOf(file)->pMethods;
}
// Asked at every call, so that faults set while a file is open count for it too.
bool Affected(sqlite3_file* file) {
  return Affects(reinterpret_cast<File*>(file)->path);
}

// ---- the file's methods: all handed on, writes that grow a file failing on a full disk

int Close(sqlite3_file* f) {
  return RealMethods(f).xClose(RealOf(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return RealMethods(f).xRead(RealOf(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  // Compares the end of the write with the present size. In a file of 8192 bytes, 4096 bytes at
  // offset 4096 end at 8192 and go through, while the same write at 8192 fails.
  if (Affected(f) && Has(FaultVfs::kDiskFull)) {
    sqlite3_int64 size = 0;
    RealMethods(f).xFileSize(RealOf(f), &size);
    // Like a real full disk, pages already there can still be overwritten.
    if (offset + amount > size) return Act(SQLITE_FULL, ENOSPC);
  }
  return RealMethods(f).xWrite(RealOf(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return RealMethods(f).xTruncate(RealOf(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  return RealMethods(f).xSync(RealOf(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return RealMethods(f).xFileSize(RealOf(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return RealMethods(f).xLock(RealOf(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return RealMethods(f).xUnlock(RealOf(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return RealMethods(f).xCheckReservedLock(RealOf(f), out);
}
int FileControl(sqlite3_file* f, int op, void* argument) {
  return RealMethods(f).xFileControl(RealOf(f), op, argument);
}
int SectorSize(sqlite3_file* f) {
  return RealMethods(f).xSectorSize(RealOf(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return RealMethods(f).xDeviceCharacteristics(RealOf(f));
}
int ShmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
  if (Affected(f)) {
    std::string shm = std::string(reinterpret_cast<File*>(f)->path) + "-shm";
    // Only making the "-shm" file changes the folder, so one that already exists is still mapped.
    if (Has(FaultVfs::kReadOnlyFolder) && !Exists(shm)) return Act(SQLITE_CANTOPEN, EACCES);
    if (Has(FaultVfs::kDiskFull)) {
      // Asked first without growing, the real layer says whether the region is there already.
      int rc = RealMethods(f).xShmMap(RealOf(f), region, regionSize, 0, out);
      // Success with a null region means it does not exist yet. That is a failure only if the
      // caller asked to extend; otherwise the null goes back as the normal answer.
      if (rc == SQLITE_OK && *out == nullptr && extend) return Act(SQLITE_IOERR_SHMSIZE, ENOSPC);
      return rc;
    }
  }
  return RealMethods(f).xShmMap(RealOf(f), region, regionSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return RealMethods(f).xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  RealMethods(f).xShmBarrier(RealOf(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return RealMethods(f).xShmUnmap(RealOf(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return RealMethods(f).xFetch(RealOf(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return RealMethods(f).xUnfetch(RealOf(f), offset, page);
}

// The entries follow the order of SQLite's struct. Version 3 is what lets SQLite call the
// shared-memory methods (from 2) and Fetch and Unfetch (from 3).
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// ---- the layer's methods

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* ours = reinterpret_cast<File*>(file);
  // Null until the real open has set its own methods: SQLite calls xClose only on a file with
  // methods, so the early returns below leave nothing to close.
  ours->base.pMethods = nullptr;
  ours->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kHead);
  ours->real->pMethods = nullptr;
  ours->path[0] = '\0';
  if (name) {
    // strncpy writes no terminator when the name fills the buffer, hence the one set by hand.
    std::strncpy(ours->path, name, sizeof ours->path - 1);
    ours->path[sizeof ours->path - 1] = '\0';
  }
  if (Affects(name)) {
    bool exists = Exists(name);
    if (Has(FaultVfs::kReadOnlyFolder) && !exists && (flags & SQLITE_OPEN_CREATE)) {
      // What the system's layer answers when the folder refuses a new log or journal.
      bool journal = (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
      return Act(journal ? SQLITE_READONLY_DIRECTORY : SQLITE_CANTOPEN, EACCES);
    }
    if (Has(FaultVfs::kUnreadableFiles) && exists) return Act(SQLITE_CANTOPEN, EACCES);
    if (Has(FaultVfs::kReadOnlyFiles) && exists && (flags & SQLITE_OPEN_READWRITE)) {
      // The system's layer falls back to reading only, as here.
      Act(SQLITE_OK, EACCES);
      // CREATE goes along with READWRITE because SQLite allows it only together with that flag; 6
      // (both) becomes 1 (READONLY). The real layer then opens the file with the changed flags.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
  }
  int rc = Real()->xOpen(Real(), name, ours->real, flags, outFlags);
  // Once the real file has methods, SQLite must close it through ours, whatever rc says.
  if (ours->real->pMethods) ours->base.pMethods = &kMethods;
  return rc;
}

// Removing a file changes its folder, not the file, so kReadOnlyFiles does not stop it, just as
// with real permission bits.
int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
  if (Affects(name) && Has(FaultVfs::kReadOnlyFolder)) return Act(SQLITE_IOERR_DELETE, EACCES);
  return Real()->xDelete(Real(), name, syncFolder);
}

// Only the question about write access is acted out; whether a file exists is left to the real
// layer. A refusal is *out = 0 with SQLITE_OK, since the check itself succeeded.
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  if (flags == SQLITE_ACCESS_READWRITE) {
    bool isFolder = !Current().folder.empty() && Current().folder == name;
    if ((isFolder && Has(FaultVfs::kReadOnlyFolder)) ||
        (Affects(name) && Exists(name) && Has(FaultVfs::kReadOnlyFiles))) {
      *out = 0;
      return SQLITE_OK;
    }
  }
  return Real()->xAccess(Real(), name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return Real()->xFullPathname(Real(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return Real()->xDlOpen(Real(), name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
  Real()->xDlError(Real(), size, out);
}
void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
  return Real()->xDlSym(Real(), library, symbol);
}
void DlClose(sqlite3_vfs*, void* library) {
  Real()->xDlClose(Real(), library);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
  return Real()->xRandomness(Real(), size, out);
}
int Sleep(sqlite3_vfs*, int micros) {
  return Real()->xSleep(Real(), micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return Real()->xCurrentTime(Real(), out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
  // Zero means no fault has been acted out since the last Set, so the error is the real layer's to
  // report.
  if (Current().lastErrno != 0) return Current().lastErrno;
  return Real()->xGetLastError(Real(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return Real()->xCurrentTimeInt64(Real(), out);
}

void Register() {
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  // Starting from a copy keeps the fields not set below, such as the longest path name, as the
  // real layer has them.
  gShim = *real;
  gShim.iVersion = 2;  // no system-call overrides through this layer
  // SQLite allocates this many bytes for each open file, so it has to cover both our head and the
  // real layer's part, which Open places at kHead.
  gShim.szOsFile = static_cast<int>(kHead) + real->szOsFile;
  gShim.pNext = nullptr;
  gShim.zName = "cw-fault";
  gShim.pAppData = real;
  gShim.xOpen = Open;
  gShim.xDelete = Delete;
  gShim.xAccess = Access;
  gShim.xFullPathname = FullPathname;
  gShim.xDlOpen = DlOpen;
  gShim.xDlError = DlError;
  gShim.xDlSym = DlSym;
  gShim.xDlClose = DlClose;
  gShim.xRandomness = Randomness;
  gShim.xSleep = Sleep;
  gShim.xCurrentTime = CurrentTime;
  gShim.xGetLastError = GetLastError;
  gShim.xCurrentTimeInt64 = CurrentTimeInt64;
  gShim.xSetSystemCall = nullptr;
  gShim.xGetSystemCall = nullptr;
  gShim.xNextSystemCall = nullptr;
  // The 0 keeps this layer from becoming the default, so only connections that name it are
  // affected.
  sqlite3_vfs_register(&gShim, 0);
}

}  // namespace

const char* FaultVfs::Name() {
  // A function-local static is initialised once, even with several threads calling, so Register
  // runs a single time and gShim is not overwritten later.
  static const bool registered = (Register(), true);
  (void)registered;
  return gShim.zName;
}

void FaultVfs::Set(const std::string& folder, unsigned faults) {
  Name();
  // Trailing slashes are then trimmed, "/tmp/a//" to "/tmp/a", while a lone "/" stays.
  Current().folder = folder;
  while (Current().folder.size() > 1 && Current().folder.back() == '/') Current().folder.pop_back();
  Current().active = faults;
  Current().lastErrno = 0;
}

}  // namespace cw::test_support
