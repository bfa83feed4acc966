/*
 * Turns a StoreError into a cause and a sentence for the player. Diagnose tests the causes in
 * order and returns at the first match, so the specific ones come before the broad permission
 * test. When the error looks like a refusal, it probes the folder and then the file through the
 * store's VFS to see which of them refuses writing.
 */
#include "platform/store/StoreProblem.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace cw {
namespace {

namespace fs = std::filesystem;

// Asks the store's own file layer, so that what it reports (and a test's stand-in for a
// read-only disk) decides, not only the permission bits.
bool Writable(const std::string& vfsName, const std::string& path) {
  // An empty name finds the default VFS. With no VFS or a failed query the answer is true, so a
  // path is called read-only just when the file layer says so.
  sqlite3_vfs* vfs = sqlite3_vfs_find(vfsName.empty() ? nullptr : vfsName.c_str());
  int writable = 0;
  if (!vfs || vfs->xAccess(vfs, path.c_str(), SQLITE_ACCESS_READWRITE, &writable) != SQLITE_OK)
    return true;
  return writable != 0;
}

bool OnReadOnlyFileSystem(const std::string& folder) {
  struct statvfs info {};
  return statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

}  // namespace

std::string FolderOf(const std::string& file) {
  std::string folder = fs::path(file).parent_path().string();
  return folder.empty() ? "." : folder;
}

StoreProblem::StoreProblem(Cause cause, std::string text) : cause_(cause), text_(std::move(text)) {}

StoreProblem StoreProblem::Diagnose(const StoreError& error, const std::string& file,
                                    const std::string& vfs) {
  // The low byte of an extended code is its primary code: SQLITE_READONLY_DBMOVED, 1032, gives 8,
  // SQLITE_READONLY. That is why the moved-file test must come before the permission test.
  int primary = error.code & 0xff;
  int system = error.systemErrno;
  std::string folder = FolderOf(file);
  std::error_code ec;
  if (system == EDQUOT) return {Cause::NoSpace, "the disk quota is used up; cannot write " + file};
  if (primary == SQLITE_FULL || system == ENOSPC)
    return {Cause::NoSpace, "no space left on the device for " + file};
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return {Cause::Locked, "another program is writing to " + file};
  if (error.code == SQLITE_READONLY_DBMOVED)
    return {Cause::Other, file + " was moved or deleted while the game ran"};
  if (system == EISDIR || fs::is_directory(file, ec))
    return {Cause::DirectoryInTheWay, file + " is a folder, not a saved game"};

  bool denied = primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN ||
                primary == SQLITE_PERM || system == EACCES || system == EPERM || system == EROFS;
  if (denied) {
    if (error.code == SQLITE_READONLY_DIRECTORY || system == EROFS || !Writable(vfs, folder)) {
      std::string why =
          OnReadOnlyFileSystem(folder) ? " (its file system is mounted read-only)" : "";
      return {Cause::ReadOnlyFolder, "the data folder " + folder + " is read-only" + why};
    }
    if (fs::exists(file, ec) && !Writable(vfs, file))
      return {Cause::ReadOnlyFile, file + " is read-only"};
  }
  // A refusal also ends here when the probes find nothing read-only.
  std::string text = error.message;
  if (system != 0) text += " (" + std::string(std::strerror(system)) + ")";
  return {Cause::Other, text};
}

}  // namespace cw
