#include "platform/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

namespace cw {
namespace {

// The process id the holder wrote, when the file holds one and nothing else.
std::string HolderOf(int fd) {
  char text[32] = {};
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  std::string id;
  for (ssize_t i = 0; i < n && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    id += text[i];
  return id.empty() ? "another process" : "process " + id;
}

}  // namespace

std::unique_ptr<StoreLock> StoreLock::Take(const std::string& store, std::string* heldBy) {
  heldBy->clear();
  std::string file = store + ".lock";
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // In a folder that cannot be written an existing file can still be locked: the lock asks
  // for no write access.
  bool writable = fd >= 0;
  if (!writable) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) *heldBy = HolderOf(fd);
    close(fd);
    return nullptr;
  }
  if (writable) {
    std::string id = std::to_string(getpid()) + "\n";
    // Only a help for the message of the copy that finds the claim taken; the lock is the claim.
    if (ftruncate(fd, 0) == 0) {
      ssize_t written = pwrite(fd, id.data(), id.size(), 0);
      (void)written;
    }
  }
  return std::unique_ptr<StoreLock>(new StoreLock(fd));
}

StoreLock::~StoreLock() {
  // The file stays: removing it could let a copy that opened it a moment ago lock a name that
  // is no longer the one the next copy opens.
  close(fd_);
}

}  // namespace cw
