#pragma once

#include <memory>
#include <string>

namespace cw {

// One running game's claim on a saved game: a lock on "<store>.lock" beside it, which the
// system lets go when the process ends however it ends, so that no claim outlives a crash. A
// second copy of the game on the same data folder finds the claim taken and saves nothing, as
// both would otherwise spend from one wallet and the later writer would undo the other's
// purchases.
class StoreLock {
 public:
  // Takes the claim on `store`, or returns nullptr. Then `heldBy` names the process that holds
  // it ("process 4242") when another one does, and stays empty when no lock file can be made
  // or opened (a read-only folder): there is no claim to be had, and the store goes on without.
  static std::unique_ptr<StoreLock> Take(const std::string& store, std::string* heldBy);

  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  explicit StoreLock(int fd) : fd_(fd) {}

  int fd_ = -1;
};

}  // namespace cw
