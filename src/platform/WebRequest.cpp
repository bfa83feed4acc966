/*
 * Runs one HTTP GET on its own thread and counts the bytes of the answer without keeping them.
 * Get() starts the thread, Run() drives curl there, and curl calls OnBody() and OnProgress() back
 * from inside that run. The two sides share atomics: cancelled_ goes in, bytes_ and done_ come
 * out. error_ is a plain string written before done_ is set, so read it only once done_ is true.
 */
#include "platform/WebRequest.h"

#include <mutex>
#include <utility>

#include <curl/curl.h>

namespace cw {

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A non-zero answer makes curl end the transfer: how Cancel reaches a request that waits.
int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const WebRequest*>(self)->cancelled() ? 1 : 0;
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, double timeoutSeconds) {
  InitCurlOnce();
  std::unique_ptr<WebRequest> request(new WebRequest(url, timeoutSeconds));
  // The thread holds a bare pointer to the request, which stays valid because the destructor joins
  // before the members go.
  request->thread_ = std::thread([r = request.get()] { r->Run(); });
  return request;
}

// Zero or less becomes 0.001 s, which Run() turns into 1 ms; curl would take 0 as no limit.
WebRequest::WebRequest(std::string url, double timeoutSeconds)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds > 0 ? timeoutSeconds : 0.001) {}

WebRequest::~WebRequest() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

std::size_t WebRequest::OnBody(char*, std::size_t size, std::size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  // Taking fewer bytes than curl offered makes it end the transfer with a write error.
  if (request->cancelled_.load()) return 0;
  request->bytes_.fetch_add(size * count);
  return size * count;
}

void WebRequest::Run() {
  CURL* curl = curl_easy_init();
  if (!curl) {
    error_ = "the web request could not be set up";
    done_.store(true);
    return;
  }
  auto timeoutMs = static_cast<long>(timeoutSeconds_ * 1000.0);
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) error_ = curl_easy_strerror(result);
  curl_easy_cleanup(curl);
  done_.store(true);
}

}  // namespace cw
