/*
 * Drives one curl transfer on a worker thread and announces its end through an atomic flag. The
 * worker creates the handles, polls until the transfer ends or is cancelled, frees them and sets
 * the flag last. The error text is a plain string written by the worker, so other threads may read
 * it only after seeing that flag.
 */
#include "platform/services/WebRequest.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include <curl/curl.h>

#include "platform/core/Engine.h"

namespace cw {

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, double timeoutSeconds) {
  InitCurlOnce();
  std::unique_ptr<WebRequest> request(new WebRequest(url, timeoutSeconds));
  // The thread holds a raw pointer, which stays valid because the destructor joins before any
  // member is destroyed.
  request->thread_ = std::thread([r = request.get()] { r->Run(); });
  return request;
}

// A zero or negative time-out becomes 0.001 s, which Configure turns into 1 ms; curl reads a total
// time-out of 0 as no limit.
WebRequest::WebRequest(std::string url, double timeoutSeconds)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds > 0 ? timeoutSeconds : 0.001) {}

WebRequest::~WebRequest() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

std::size_t WebRequest::OnBody(char*, std::size_t size, std::size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  // Accepting fewer bytes than offered makes curl abort the transfer.
  if (request->cancelled_.load()) return 0;
  request->bytes_.fetch_add(size * count);
  return size * count;
}

void WebRequest::WaitUntilDone() const {
  while (!isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WaitForWebRequest::await_suspend(Routine::Handle h) const {
  const WebRequest* r = request;
  if (const Engine* engine = Engine::Current(); engine && engine->options().awaitLoads)
    r->WaitUntilDone();
  h.promise().wait = {};
  h.promise().wait.kind = RoutineWait::Kind::Until;
  // Copies the request pointer, so the condition does not depend on this awaiter staying alive.
  h.promise().wait.condition = [r] { return r->isDone(); };
  h.promise().wait.suspendedFrame = RoutineFrameNumber();
}

void WebRequest::Run() {
  CURL* curl = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!curl || !multi) {
    error_ = "the web request could not be set up";
  } else {
    Configure(curl);
    curl_multi_add_handle(multi, curl);
    Perform(multi);
    // The easy handle must leave the multi handle before either is cleaned up.
    curl_multi_remove_handle(multi, curl);
  }
  if (multi) curl_multi_cleanup(multi);
  if (curl) curl_easy_cleanup(curl);
  done_.store(true);
}

void WebRequest::Configure(void* handle) {
  CURL* curl = static_cast<CURL*>(handle);
  auto timeoutMs = static_cast<long>(timeoutSeconds_ * 1000.0);
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Keeps curl from using signals for time-outs, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
}

// Polls in short slices rather than blocking in curl, so a cancel ends the transfer within
// one slice whatever stage it is in.
void WebRequest::Perform(void* handle) {
  CURLM* multi = static_cast<CURLM*>(handle);
  constexpr int kSliceMs = 20;
  int running = 1;
  while (running > 0 && !cancelled_.load()) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      error_ = "the web request failed";
      return;
    }
    // Returns early on socket activity; 20 ms is only the longest sleep before cancelled_ is
    // checked again.
    if (running > 0) curl_multi_poll(multi, nullptr, 0, kSliceMs, nullptr);
  }
  if (cancelled_.load()) {
    error_ = "cancelled";
    return;
  }
  int left = 0;
  // A failed transfer is reported through these messages, not by curl_multi_perform. An HTTP
  // status such as 404 still counts as completed and leaves the error empty.
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK)
      error_ = curl_easy_strerror(message->data.result);
  }
}

}  // namespace cw
