/*
 * Holds the one process-wide stop flag, lock-free so that a signal handler can set it.
 */
#include "platform/base/StopRequest.h"

namespace cw {

namespace {

std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal");

}  // namespace

std::atomic<bool>& StopRequest::Flag() noexcept {
  return gStopRequested;
}

}  // namespace cw
