#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/WebRequest.h"
#include "support/LoopbackServer.h"

namespace cw {
namespace {

using test_support::LoopbackServer;
using Clock = std::chrono::steady_clock;

// Runs frames (a little real time each, for the request's thread) until `done` or `limit`.
template <class F>
double FramesUntil(Engine& engine, F done, double limit) {
  auto start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  while (!done() && elapsed() < limit) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return elapsed();
}

// Fetches one address in a routine and notes on which frame the wait ended and what arrived.
class Fetcher : public Component {
 public:
  static inline std::string address;
  static inline double timeout = 1.0;
  bool finished = false;
  std::size_t bytes = 0;
  std::uint64_t frameSeen = 0;
  std::unique_ptr<WebRequest> request;

  void Start() override { StartRoutine(Fetch()); }
  Routine Fetch() {
    request = WebRequest::Get(address, timeout);
    co_await WaitForWebRequest{request.get()};
    finished = true;
    bytes = request->bytesReceived();
    frameSeen = Time::frameCount();
  }
};

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { TypeRegistry::Add<Fetcher>("Fetcher"); }

  Fetcher* StartFetch(const std::string& address, double timeout) {
    Fetcher::address = address;
    Fetcher::timeout = timeout;
    GameObject* object = engine.CreateObject("Fetch");
    object->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("Fetcher")));
    return object->GetComponent<Fetcher>();
  }

  Engine engine;
};

struct ProbeCase {
  const char* what;
  LoopbackServer::Mode mode;
  bool unresolvable;
  bool answered;
};

class WebProbe : public WebRequestTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(WebProbe, TheRoutineResumesOnAFrameWithWhatArrived) {
  const ProbeCase& c = GetParam();
  LoopbackServer server(c.mode);
  ASSERT_GT(server.port(), 0);
  // A name under the reserved .invalid domain never resolves.
  std::string address = c.unresolvable ? "http://copperwave-probe.invalid/" : server.url();
  Fetcher* fetch = StartFetch(address, 0.5);
  double took = FramesUntil(
      engine, [&] { return fetch->finished; }, 10.0);
  ASSERT_TRUE(fetch->finished) << c.what;
  EXPECT_LT(took, 5.0) << c.what << ": the time-out ends a silent request";
  EXPECT_GT(fetch->frameSeen, 0u);
  if (c.answered) {
    EXPECT_EQ(fetch->bytes, std::string(LoopbackServer::kBody).size()) << c.what;
    EXPECT_TRUE(fetch->request->error().empty()) << fetch->request->error();
  } else {
    EXPECT_EQ(fetch->bytes, 0u) << c.what;
    EXPECT_FALSE(fetch->request->error().empty()) << c.what;
  }
  if (!c.unresolvable) {
    EXPECT_GE(server.accepted(), 1) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loopback, WebProbe,
    ::testing::Values(ProbeCase{"answering", LoopbackServer::Mode::Answer, false, true},
                      ProbeCase{"silent", LoopbackServer::Mode::Silent, false, false},
                      ProbeCase{"unresolvable", LoopbackServer::Mode::Answer, true, false}));

// However long a transfer takes, a repeatable run (which awaits its loads) resumes the waiting
// routine on the frame after the request, so what follows falls on the same frame of the game
// clock in every run; a player's window goes on drawing frames while the network answers.
TEST_F(WebRequestTest, ARepeatableRunResumesOnTheFrameAfterTheRequestHoweverLongItTakes) {
  LoopbackServer server(LoopbackServer::Mode::Silent);
  for (bool awaitLoads : {true, false}) {
    SCOPED_TRACE(awaitLoads ? "repeatable" : "window");
    Engine::Options options;
    options.awaitLoads = awaitLoads;
    Engine run(options);
    Fetcher::address = server.url();
    Fetcher::timeout = 0.4;
    GameObject* object = run.CreateObject("Fetch");
    object->AddComponent(TypeRegistry::Create(*TypeRegistry::Find("Fetcher")));
    auto* fetch = object->GetComponent<Fetcher>();
    int frames = 0;
    const auto start = Clock::now();
    while (!fetch->finished && Clock::now() - start < std::chrono::seconds(5)) {
      run.Frame();
      ++frames;
    }
    ASSERT_TRUE(fetch->finished);
    if (awaitLoads)
      EXPECT_LE(frames, 2);
    else
      EXPECT_GT(frames, 10);
  }
}

TEST_F(WebRequestTest, ASilentRequestIsStillRunningBeforeItsTimeOut) {
  LoopbackServer server(LoopbackServer::Mode::Silent);
  auto request = WebRequest::Get(server.url(), 2.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->bytesReceived(), 0u);
}

TEST_F(WebRequestTest, CancellingEndsAWaitingRequestLongBeforeItsTimeOut) {
  LoopbackServer server(LoopbackServer::Mode::Silent);
  auto request = WebRequest::Get(server.url(), 30.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto start = Clock::now();
  request->Cancel();
  while (!request->isDone() && Clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(request->isDone());
  // The transfer is polled in short slices, so a cancel does not wait for curl's own cycle.
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
  EXPECT_EQ(request->bytesReceived(), 0u);
}

TEST_F(WebRequestTest, DroppingARequestInFlightReturnsPromptly) {
  LoopbackServer server(LoopbackServer::Mode::Silent);
  auto start = Clock::now();
  {
    auto request = WebRequest::Get(server.url(), 30.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.1);
}

}  // namespace
}  // namespace cw
