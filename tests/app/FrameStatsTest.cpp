/*
 * Feeds known frame times to FrameStats and compares its count and percentiles with values known
 * beforehand, then checks that a switched-off one still runs each timed frame but counts none.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace cw {
namespace {

struct Spread {
  const char* what;
  std::function<double(int)> secondsOf;  // the i-th frame's time
  int frames;
  double median;
  double p99;
};

// The histogram answers what a sorted list of every frame time would, within its 1 % buckets.
TEST(FrameStats, PercentilesMatchTheSortedTimesWithinOnePercent) {
  // In the third spread the slow frames are the top 2 %, so the 99th percentile lands on 0.250.
  // The fast ones take seven values from 2.0 to 2.6 ms, about 14 % of the frames each, which puts
  // the median on the fourth, 2.3 ms.
  const Spread spreads[] = {
      {"steady 60 Hz", [](int) { return 1.0 / 60.0; }, 1000, 1.0 / 60.0, 1.0 / 60.0},
      {"1 to 1000 ms evenly", [](int i) { return (i % 1000 + 1) / 1000.0; }, 100000, 0.5005, 0.990},
      {"fast frames, 2 % of them slow",
       [](int i) { return i % 50 == 0 ? 0.250 : 0.002 + (i % 7) * 1e-4; }, 50000, 0.0023, 0.250},
      {"sub-microsecond frames", [](int) { return 2.0e-7; }, 10, 2.0e-7, 2.0e-7},
  };
  for (const Spread& s : spreads) {
    FrameStats stats(true);
    for (int i = 0; i < s.frames; ++i) stats.Add(s.secondsOf(i));
    EXPECT_EQ(stats.count(), static_cast<std::uint64_t>(s.frames)) << s.what;
    EXPECT_NEAR(stats.Percentile(0.5), s.median, s.median * 0.01) << s.what;
    EXPECT_NEAR(stats.Percentile(0.99), s.p99, s.p99 * 0.01) << s.what;
  }
}

TEST(FrameStats, SwitchedOffItRunsTheFrameAndKeepsNothing) {
  FrameStats off(false);
  int ran = 0;
  for (int i = 0; i < 3; ++i) off.Time([&ran] { ++ran; });
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(off.count(), 0u);
  EXPECT_EQ(off.Percentile(0.5), 0.0);

  FrameStats on(true);
  on.Time([&ran] { ++ran; });
  EXPECT_EQ(ran, 4);
  EXPECT_EQ(on.count(), 1u);
}

}  // namespace
}  // namespace cw
