/*
 * Collects frame times in logarithmic buckets and reads percentiles back from the counts. Add
 * files each time and tracks the extremes, which Percentile later uses as bounds for its estimate.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/Log.h"

namespace cw {

std::size_t FrameStats::BucketOf(double seconds) {
  // The negated test also sends NaN to bucket 0. Above it, 2 microseconds gives floor(69.66),
  // bucket 69.
  if (!(seconds > kLowest)) return 0;
  double index = std::floor(std::log(seconds / kLowest) / std::log(kRatio));
  return std::min(static_cast<std::size_t>(index), kBuckets - 1);
}

void FrameStats::Add(double seconds) {
  // An infinite time would make BucketOf's cast to an integer undefined.
  if (!std::isfinite(seconds)) return;
  seconds = std::max(seconds, 0.0);
  // The first time sets both extremes; otherwise the initial 0 would remain the minimum.
  lowest_ = count_ == 0 ? seconds : std::min(lowest_, seconds);
  highest_ = count_ == 0 ? seconds : std::max(highest_, seconds);
  ++counts_[BucketOf(seconds)];
  ++count_;
}

double FrameStats::Percentile(double share) const {
  if (count_ == 0) return 0.0;
  share = std::clamp(share, 0.0, 1.0);
  // Zero-based rank: four frames at 0.5 give 0.5 * 3 + 0.5 = 2, the third shortest.
  auto rank = static_cast<std::uint64_t>(share * static_cast<double>(count_ - 1) + 0.5);
  std::uint64_t seen = 0;
  std::size_t bucket = 0;
  for (; bucket < kBuckets; ++bucket) {
    seen += counts_[bucket];
    if (seen > rank) break;
  }
  // The bucket's middle, kept inside what was seen: a run of equal frames reads back exactly.
  double middle = kLowest * std::pow(kRatio, static_cast<double>(bucket) + 0.5);
  return std::clamp(middle, lowest_, highest_);
}

void FrameStats::Report() const {
  if (count_ == 0) {
    Log::Info("frame statistics: no frames ran");
    return;
  }
  char text[160];
  std::snprintf(
      text, sizeof text, "frame statistics: %llu frames, median %.3f ms, 99th percentile %.3f ms",
      static_cast<unsigned long long>(count_), Percentile(0.5) * 1000.0, Percentile(0.99) * 1000.0);
  Log::Info(text);
}

}  // namespace cw
