#pragma once

#include <cstddef>

#include "platform/base/Limits.h"

// What a track file may ask for. Everything the builder makes grows with these numbers, so
// they keep a mistyped or hostile file from costing more than a moment: a file past one is
// refused with an error naming the key and the limit, and a file inside them builds in a
// bounded time. They are far above what a raced track needs (the built-in ones are about a
// kilometre long with a few dozen control points).
namespace cw::track_limits {

// The file itself.
constexpr std::size_t kMaxFileBytes = 1u << 20;
constexpr int kMaxDepth = ::cw::limits::kJsonDepth;  // objects and lists inside each other,
                                                     // as every JSON reader of the game bounds them
constexpr std::size_t kMaxTextLength = 200;          // any string: a title, a name, a material

// How many of each thing one track may have.
constexpr std::size_t kMaxCentrePoints = 2000;
constexpr int kMaxLaps = 1000;
constexpr int kMaxCheckpoints = 1000;
constexpr int kMaxSensorRows = 1000;
constexpr std::size_t kMaxPickups = 1000;
constexpr std::size_t kMaxPlaces = 1000;
constexpr std::size_t kMaxSceneryRules = 64;
// Scenery items along the whole lap, over all rules and both sides.
constexpr int kMaxSceneryItems = 5000;

// Sizes, in metres.
constexpr float kMaxCoordinate = 100000.0f;  // |x|, |y| and |z| of a control point
constexpr float kMaxLapLength = 20000.0f;    // along the centre line
constexpr float kMaxWidth = 100.0f;          // the road
constexpr float kMaxBarrier = 100.0f;        // a barrier's height and its distance from the road
constexpr float kMaxOffset = 1000.0f;        // of a pickup, a place or scenery from the road
constexpr float kMinSpacing = 0.5f;          // between two scenery items of one rule

// Points of a walked centre line, whatever it is handed: the most the lap limit allows at a
// step of a decimetre, so that an unchecked caller cannot make it walk without end either.
constexpr int kMaxLinePoints = 200000;

}  // namespace cw::track_limits
