#pragma once

#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace cw {

// A spot along the lap: `at` is the share of the lap after the start line (0 to 1), `offset`
// metres to the right of the centre line (negative: left).
struct TrackSpot {
  std::string name;
  float at = 0.0f;
  float offset = 0.0f;
};

// Decoration repeated along the road outside the barriers.
struct SceneryRule {
  std::string kind;       // "tree", "building", "lamp", "rock", "stand"
  float every = 40.0f;    // metres between two along one side
  float distance = 6.0f;  // metres beyond the barrier
  int side = 0;           // -1 left, 1 right, 0 both
};

// What assets/tracks/<name>.json says about one track. Everything else (the road's mesh, the
// sensor rows' places, the grid) is worked out from it by the TrackBuilder.
struct TrackData {
  std::string title;
  int laps = 2;
  float width = 12.0f;
  std::string surface = "asphalt";  // the road's material
  std::string ground = "grass";     // the ground's material
  bool night = false;
  std::vector<Vector3> centre;  // closed, in driving order
  float start = 0.0f;           // share of the lap from the first control point to the line
  int sensorRows = 0;           // 0: one row about every 40 m
  int checkpoints = 4;
  std::vector<TrackSpot> pickups;
  float barrierHeight = 1.2f;
  float barrierDistance = 1.5f;  // from the road's edge
  std::vector<SceneryRule> scenery;
  std::vector<TrackSpot> places;  // named empty objects for trigger zones and the like
  unsigned seed = 1;              // scatters the scenery, the same way every run

  // Reads the JSON text of `file`. Unknown keys, values of the wrong kind, numbers past the
  // limits of TrackLimits.h and a track that cannot be a road (fewer than three control
  // points, no width, a lap shorter than the road is wide) are refused with one error: the
  // file, the line and column, the key, what was wrong and the limit.
  static bool Parse(const std::string& file, const std::string& text, TrackData* out,
                    std::string* error);
};

}  // namespace cw
