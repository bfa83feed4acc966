/*
 * Runs a small HTTP responder on a background thread for the life of the object. The constructor
 * binds and listens before it starts Serve, so url() is usable at once; Serve takes connections
 * one at a time and either answers and closes or keeps them open. The destructor stops the thread
 * before closing sockets.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace cw::test_support {

// A tiny HTTP server on 127.0.0.1 at a free port, for tests of the web request: it answers
// every GET with a short body, or accepts and then says nothing at all until it is stopped.
class LoopbackServer {
 public:
  enum class Mode { Answer, Silent };
  static constexpr const char* kBody = "copperwave";

  explicit LoopbackServer(Mode mode) : mode_(mode) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname reads the choice back. If a step fails,
    // port_ stays 0 and no thread starts.
    address.sin_port = 0;
    socklen_t size = sizeof(address);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop_.store(true);
    // Only the thread touches clients_ while it runs, so joining first makes the loop below need
    // no lock.
    if (thread_.joinable()) thread_.join();
    for (int client : clients_) close(client);
    if (listener_ >= 0) close(listener_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int accepted() const { return accepted_.load(); }

 private:
  void Serve() {
    while (!stop_.load()) {
      pollfd wait{listener_, POLLIN, 0};
      // The 20 ms limit lets the loop notice stop_ even when nobody connects.
      if (poll(&wait, 1, 20) <= 0) continue;
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      accepted_.fetch_add(1);
      if (mode_ == Mode::Silent) {
        clients_.push_back(client);  // held open, unanswered, until the server stops
        continue;
      }
      char request[4096];
      (void)recv(client, request, sizeof(request), 0);
      // For kBody the length is 10. MSG_NOSIGNAL keeps a client that has already hung up from
      // killing the process with SIGPIPE.
      std::string answer =
          "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(std::string(kBody).size()) +
          "\r\nConnection: close\r\n\r\n" + kBody;
      (void)send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(client);
    }
  }

  Mode mode_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::vector<int> clients_;
  std::thread thread_;
};

}  // namespace cw::test_support
