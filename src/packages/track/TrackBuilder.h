#pragma once

#include <memory>
#include <string>
#include <vector>

#include "packages/track/CentreLine.h"
#include "packages/track/TrackData.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class RaceTracker;
class SceneLoader;

// Builds a track from assets/tracks/<track>.json: the road (its mesh and the same triangles as
// its collider), ground, barriers, scenery and light, the waypoint ring "WayPoint Container",
// the numbered sensor rows under the tracker, the checkpoints, the pickups, the start grid and
// named places for trigger zones. Everything is laid by distance along the centre line from
// the start line, in driving order.
//
// The file is read as soon as the scene file names it, while the scene is still being built:
// a track that cannot be read (missing, malformed, past TrackLimits.h) fails that scene's load
// with the file's error, and the scene that was running stays. Built when the builder wakes.
//
// What the pieces are for is the scene's to say. Each sensor row, checkpoint and pickup is an
// instance of the prefab named here (a plain object when none is); the pickups gather under
// `pickupsGroup`. The grid has a slot per name in `gridSlots` (or per holder), side by side
// across the road in rows behind the line; slot k takes tag `gridTags[k]` when one is given,
// and the object `gridHolders[k]` is put on it. What a scene editor would drag by hand is
// handed over by field name: the checkpoints go into the object-list field `checkpointsField`
// of every component of `checkpointsTo`, the pickups into `pickupsField` of `pickupsTo`, and
// each pickup's reference `pickupLink` ("Type.field") is pointed at `pickupsTo`. A name that
// fits no field is logged and that hand-over skipped.
class TrackBuilder : public Component {
 public:
  std::string track;
  RaceTracker* tracker = nullptr;      // the sensor rows are built under its object
  std::vector<std::string> gridSlots;  // the slots' names; "Slot 1", "Slot 2"... where missing
  std::vector<std::string> gridTags;
  std::vector<GameObject*> gridHolders;
  std::string sensorRowPrefab;
  std::string checkpointPrefab;
  std::string pickupPrefab;
  std::string pickupsGroup = "Pickups";
  std::vector<Component*> checkpointsTo;
  std::string checkpointsField;
  Component* pickupsTo = nullptr;
  std::string pickupsField;
  std::string pickupLink;

  // Metres between two points of the centre line, and between two waypoints.
  static constexpr float kStep = 3.0f;
  static constexpr float kWaypointSpacing = 9.0f;
  // How far behind the start line the grid's first row stands, how many slots a row has and
  // how far apart the rows are.
  static constexpr float kGridBack = 10.0f;
  static constexpr int kGridColumns = 2;
  static constexpr float kGridRowGap = 8.0f;

  void Awake() override;
  // Everything Build makes, counted from the track file read while the scene loads: scenery
  // a bend hides is counted too, a prefab instance as its root alone.
  Builds WillBuild() const override;
  // Builds everything, once; false (and an error line) when the track cannot be read.
  bool Build();

  bool built() const { return built_; }
  const TrackData& data() const { return data_; }
  const CentreLine* line() const { return line_.get(); }
  // Distance along the centre line of a share of the lap after the start line.
  float DistanceAt(float share) const;

  static void Reflect(TypeBuilder<TrackBuilder>& t);

 private:
  // The `track` field was written: read the file now, so that a bad one fails the scene load.
  void TrackChanged();
  // Reads and checks the track file that `loader` finds; false with the reason.
  bool Read(const SceneLoader& loader, std::string* why);
  // The file the engine's loader finds, unless the one read during the load is still it.
  bool ReadForBuild();
  std::string NoFile() const;
  void LightAndSky();
  void Ground();
  void Road();
  void Barriers();
  void Waypoints();
  void SensorRows();
  void Checkpoints();
  void Pickups();
  void Grid();
  void Places();
  void Scenery();

  // An empty object under the track's, for one kind of built thing.
  GameObject* Group(const std::string& name);
  // An instance of the prefab (a plain object when the name is empty or the prefab fails).
  std::unique_ptr<GameObject> Instance(const std::string& prefab, const std::string& name);
  // A spot on the road: position and rotation along the driving direction.
  void Place(GameObject& object, float distance, float offset, float lift = 0.0f) const;
  void HandOver(Component* owner, const std::string& field, const std::vector<GameObject*>& items,
                const char* what);
  void Link(GameObject& item, const std::string& typeAndField, Component* target);

  TrackData data_;
  std::unique_ptr<CentreLine> line_;
  std::string readFrom_;  // the file data_ and line_ came from
  float startDistance_ = 0.0f;
  bool built_ = false;
};

}  // namespace cw
