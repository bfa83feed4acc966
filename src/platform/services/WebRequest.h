#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/core/Routine.h"

namespace cw {

// One GET request run in a background thread, so the frame loop never waits on the network.
// The game reads the outcome on the main thread: isDone() turns true during a frame once the
// transfer has ended (answered, failed or timed out), and bytesReceived() then holds how much
// of the response body arrived. Destroying the request cancels it and waits for its thread.
class WebRequest {
 public:
  static constexpr double kDefaultTimeoutSeconds = 5.0;

  static std::unique_ptr<WebRequest> Get(const std::string& url,
                                         double timeoutSeconds = kDefaultTimeoutSeconds);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool isDone() const { return done_.load(); }
  std::size_t bytesReceived() const { return bytes_.load(); }
  // What went wrong, empty when the transfer completed; read once isDone().
  const std::string& error() const { return error_; }
  const std::string& url() const { return url_; }
  // Ends the transfer early; isDone() follows on a later frame, with what had arrived.
  void Cancel() { cancelled_.store(true); }
  // Blocks until the transfer has ended, which its time-out bounds.
  void WaitUntilDone() const;

 private:
  WebRequest(std::string url, double timeoutSeconds);
  void Run();
  // The curl handles stay out of this header: only the engine's sources see curl.
  void Configure(void* easy);
  void Perform(void* multi);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);

  std::string url_;
  double timeoutSeconds_;
  std::string error_;
  std::atomic<std::size_t> bytes_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
};

// `co_await WaitForWebRequest{request.get()}` resumes on the first frame after the request
// ended; the request must outlive the wait (keep it in the component that runs the routine).
// A repeatable run (an engine that awaits its background loads) waits for the transfer right
// there, as it waits for a scene load, so the routine resumes on the next frame however long
// the network took: a game clock racing ahead of a slow answer would change what happens.
struct WaitForWebRequest {
  const WebRequest* request;
  bool await_ready() const noexcept { return request == nullptr; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
static_assert(std::is_trivially_destructible_v<WaitForWebRequest>);

}  // namespace cw
