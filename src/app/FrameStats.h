#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace cw {

// The real time each frame took (its work and presenting it, sleeping excluded), for
// --frames-stats, reported as the median and the 99th percentile: a shared machine's noise
// moves the mean, not these. The times go into a fixed histogram of buckets 1 % apart from
// 1 microsecond to 100 seconds, so a run of any length costs the same few kilobytes and a
// percentile reads back within 1 %. Switched off, frames run untimed and nothing is kept.
class FrameStats {
 public:
  explicit FrameStats(bool enabled) : enabled_(enabled) {}

  template <class F>
  void Time(F&& frame) {
    if (!enabled_) {
      frame();
      return;
    }
    auto start = std::chrono::steady_clock::now();
    frame();
    Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }

  void Add(double seconds);
  std::uint64_t count() const { return count_; }
  // The time at or below which that share of the frames fell (0.5: the median), in seconds;
  // 0 before any frame. Nearest rank, as a sorted list of every time would give it.
  double Percentile(double share) const;
  // One info line: the number of frames, the median and the 99th percentile in milliseconds.
  void Report() const;

 private:
  static constexpr double kLowest = 1.0e-6;
  static constexpr double kRatio = 1.01;
  // ln(100 s / 1 us) / ln(1.01), rounded up.
  static constexpr std::size_t kBuckets = 1852;

  static std::size_t BucketOf(double seconds);

  bool enabled_;
  std::array<std::uint64_t, kBuckets> counts_{};
  std::uint64_t count_ = 0;
  double lowest_ = 0.0;
  double highest_ = 0.0;
};

}  // namespace cw
