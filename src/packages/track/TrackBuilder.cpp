/*
 * Turns a track file into the objects of a race track under the builder's own object. Read parses
 * the file into data_ and a centre line, either when the `track` field is set during loading or at
 * Build, and Build then runs one step per kind of object. The steps share data_, line_ and
 * startDistance_, and place things by distance along the line, so none may run before a successful
 * read. References to what was built are written into other components by field name at the end of
 * the checkpoint and pickup steps.
 */
#include "packages/track/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "packages/racepos/PositionSensor.h"
#include "packages/racepos/RaceTracker.h"
#include "packages/track/TrackLimits.h"
#include "packages/vehicle/SceneNames.h"
#include "platform/base/Log.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Camera.h"
#include "platform/components/Light.h"
#include "platform/components/MeshCollider.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshBuilder.h"
#include "platform/scene/SceneLoader.h"

namespace cw {

namespace {

// The scenery's own generator: the shared one belongs to the game, and a track must look the
// same every time it is built.
class Scatter {
 public:
  // A xorshift state of zero would stay zero for ever, so seed 0 becomes 1.
  explicit Scatter(unsigned seed) : state_(seed ? seed : 1u) {}
  float Next() {  // 0..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The largest result is 0.99999, so 1 itself does not come up.
    return static_cast<float>(state_ % 100000u) / 100000.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  unsigned state_;
};

std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  // The zeros are stripped only as far as the decimal point, so "100.000" ends as "100" and not
  // "1". A tiny negative value gives "-0", which becomes "0" so that equal sizes get equal names.
  std::string s = text;
  // "12.500" reads better, and makes shorter asset names, as "12.5".
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

float Millimetres(float v) {
  return std::round(v * 1000.0f) / 1000.0f;
}

// The size is part of the asset name, so boxes of equal size to the millimetre ask for the same
// mesh.
std::string BoxMesh(Vector3 size) {
  return "mesh/box?x=" + Num(size.x) + "&y=" + Num(size.y) + "&z=" + Num(size.z);
}

Quaternion Along(Vector3 direction) {
  return math::LookRotation(direction, {0, 1, 0});
}

// Puts a detached object at a world pose under a live parent.
void PoseUnder(GameObject& object, GameObject& parent, Vector3 position, Quaternion rotation) {
  // A world rotation is the parent's times the local one, so the local one is the parent's inverse
  // times the world's.
  object.transform().localPosition = parent.transform().InverseTransformPoint(position);
  object.transform().localRotation = glm::inverse(parent.transform().rotation()) * rotation;
}

MeshRenderer* Show(GameObject& object, const std::string& mesh, const std::string& material) {
  auto* renderer = object.AddComponent<MeshRenderer>();
  renderer->mesh = Asset{mesh};
  renderer->materials = {Asset{material}};
  return renderer;
}

}  // namespace

void TrackBuilder::Reflect(TypeBuilder<TrackBuilder>& t) {
  // Only `track` has a change hook: setting it reads the file at once, so a bad file is reported
  // while the scene loads.
  t.Field("track", &TrackBuilder::track, &TrackBuilder::TrackChanged)
      .Field("tracker", &TrackBuilder::tracker)
      .Field("gridSlots", &TrackBuilder::gridSlots)
      .Field("gridTags", &TrackBuilder::gridTags)
      .Field("gridHolders", &TrackBuilder::gridHolders)
      .Field("sensorRowPrefab", &TrackBuilder::sensorRowPrefab)
      .Field("checkpointPrefab", &TrackBuilder::checkpointPrefab)
      .Field("pickupPrefab", &TrackBuilder::pickupPrefab)
      .Field("pickupsGroup", &TrackBuilder::pickupsGroup)
      .Field("checkpointsTo", &TrackBuilder::checkpointsTo)
      .Field("checkpointsField", &TrackBuilder::checkpointsField)
      .Field("pickupsTo", &TrackBuilder::pickupsTo)
      .Field("pickupsField", &TrackBuilder::pickupsField)
      .Field("pickupLink", &TrackBuilder::pickupLink);
}

void TrackBuilder::Awake() {
  Build();
}

// built_ is set only at the end, so a failed read can be tried again, while a second call after
// success adds nothing. Every step after ReadForBuild uses line_ without checking it.
bool TrackBuilder::Build() {
  if (built_) return true;
  if (!ReadForBuild()) return false;
  LightAndSky();
  Ground();
  Road();
  Barriers();
  Waypoints();
  SensorRows();
  Checkpoints();
  Pickups();
  Grid();
  Places();
  Scenery();
  built_ = true;
  return true;
}

// Counts what Build would make from the file already read, using the same formulas as the steps;
// change the two together. Rejected scenery is counted too, and the contents of prefabs are not.
Component::Builds TrackBuilder::WillBuild() const {
  Builds b;
  auto add = [&b](std::size_t objects, std::size_t components) {
    b.objects += objects;
    b.components += components;
  };
  // The groups, "Grid" and its slots, which the builder makes whatever the file says.
  add(7 + std::max(gridSlots.size(), gridHolders.size()), 0);
  // Before a file has been read, only the groups and the grid can be counted.
  if (!line_) return b;
  // The components are the sun's light, a renderer and a collider each for ground and road, and
  // the stripe's renderer.
  add(4, 6);  // sun, ground, road, start line
  std::size_t walls = 2 * (line_->points().size() / 2);
  add(walls, 2 * walls);
  add(static_cast<std::size_t>(std::max(8L, std::lround(line_->length() / kWaypointSpacing))), 0);
  if (tracker) {
    long rows = data_.sensorRows > 0 ? data_.sensorRows
                                     : std::max(6L, std::lround(line_->length() / 40.0f));
    // A row object with three posts under it, each post carrying one sensor.
    add(4 * static_cast<std::size_t>(rows), 3 * static_cast<std::size_t>(rows));
  }
  add(static_cast<std::size_t>(data_.checkpoints), static_cast<std::size_t>(data_.checkpoints));
  add(data_.pickups.size(), data_.pickups.size());
  add(data_.places.size(), 0);
  for (const SceneryRule& rule : data_.scenery) {
    // The number of steps Scenery's walk takes, starting half a spacing in. A lap of 100 with a
    // spacing of 30 gives ceil(85 / 30) = 3, at 15, 45 and 75.
    double along = std::ceil((line_->length() - rule.every * 0.5f) / rule.every);
    auto laid = static_cast<std::size_t>(
        std::clamp(along, 0.0, static_cast<double>(track_limits::kMaxSceneryItems)));
    std::size_t items = laid * (rule.side == 0 ? 2 : 1);
    // Objects and components of one item: a rock is one shape; a building a block under its
    // place; a tree, a lamp and a stand two parts under theirs (a lamp's head lit at night).
    bool rock = rule.kind == "rock", building = rule.kind == "building";
    std::size_t objects = rock ? 1 : building ? 2 : 3;
    // A lamp counts three by day as well, although its light is added only at night.
    std::size_t components = rule.kind == "lamp" ? 3 : rock || building ? 1 : 2;
    add(items * objects, items * components);
  }
  return b;
}

// Turns a share of the lap, counted from the start line, into a distance along the line: with a
// lap of 800 starting at 100, a share of 0.25 is 300. Results past the end wrap in CentreLine.
float TrackBuilder::DistanceAt(float share) const {
  return line_ ? startDistance_ + share * line_->length() : 0.0f;
}

// ---------------------------------------------------------------- reading

void TrackBuilder::TrackChanged() {
  // Once the track stands, a new name changes nothing.
  if (built_) return;
  // The loader building this scene is the running engine's; one that is not a scene-file
  // loader leaves the reading to Build.
  Engine* engine = Engine::Current();
  const auto* loader = engine ? dynamic_cast<const SceneLoader*>(engine->sceneSource()) : nullptr;
  if (!loader) return;
  std::string why;
  // The loader turns what a field's hook throws into the scene's load error, at this field.
  if (!Read(*loader, &why)) throw std::runtime_error(why);
}

std::string TrackBuilder::NoFile() const {
  return "no track file for \"" + track + "\" (assets/tracks/" + track + ".json)";
}

bool TrackBuilder::ReadForBuild() {
  Engine* engine = gameObject()->engine();
  const auto* loader = engine ? dynamic_cast<const SceneLoader*>(engine->sceneSource()) : nullptr;
  // The file read by the field's hook is used again if the name still resolves to the same path;
  // otherwise it is read afresh.
  if (loader && line_ && loader->FileFor("tracks", track) == readFrom_) return true;
  // Preset for the case without a loader, where Read never runs to give a reason.
  std::string why = NoFile();
  if (!loader || !Read(*loader, &why)) {
    Log::Error("TrackBuilder on " + gameObject()->name() + ": " + why);
    return false;
  }
  return true;
}

// Works on local copies and assigns the members only after every check has passed, so a refused
// file leaves the earlier data, line and path as they were.
bool TrackBuilder::Read(const SceneLoader& loader, std::string* why) {
  std::string file = loader.FileFor("tracks", track);
  if (file.empty()) {
    *why = NoFile();
    return false;
  }
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // Opened at its end, so the position is the size; -1 marks a file that could not be opened.
  std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  // Refused before reading, so that a huge file costs no time.
  if (size > static_cast<std::streamoff>(track_limits::kMaxFileBytes)) {
    *why = file + ": the file is " + std::to_string(size) + " bytes, the limit is " +
           std::to_string(track_limits::kMaxFileBytes);
    return false;
  }
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  in.seekg(0);
  // An empty file passes here, as reading no bytes succeeds, and is left to the parser to judge.
  if (size < 0 || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    *why = file + ": cannot be read";
    return false;
  }
  TrackData parsed;
  if (!TrackData::Parse(file, text, &parsed, why)) return false;
  auto line = std::make_unique<CentreLine>(parsed.centre, kStep);
  // A line that cannot be walked has length 0, so it is refused here as well for any positive
  // width.
  if (line->length() <= parsed.width) {
    *why = file + ": the centre line is too short for a road";
    return false;
  }
  data_ = std::move(parsed);
  line_ = std::move(line);
  readFrom_ = file;
  // The file gives the start as a share of the lap; from here on it is a distance.
  startDistance_ = data_.start * line_->length();
  return true;
}

// ---------------------------------------------------------------- the steps, in order

void TrackBuilder::LightAndSky() {
  auto sun = std::make_unique<GameObject>("Sun");
  sun->transform().localRotation =
      math::Euler(data_.night ? Vector3(60, 30, 0) : Vector3(50, -30, 0));
  auto* light = sun->AddComponent<Light>();
  light->color = data_.night ? Color{0.55f, 0.65f, 1.0f, 1.0f} : Color{1.0f, 0.96f, 0.88f, 1.0f};
  light->intensity = data_.night ? 0.35f : 1.1f;
  gameObject()->AddChild(std::move(sun));

  Color sky = data_.night ? Color{0.02f, 0.03f, 0.08f, 1.0f} : Color{0.47f, 0.66f, 0.9f, 1.0f};
  // ReadForBuild has already failed if there is no engine, so it can be used unchecked. Only
  // cameras that exist at this moment get the sky colour.
  for (GameObject* o : gameObject()->engine()->FindAllWithTag("MainCamera"))
    if (auto* camera = o->GetComponent<Camera>()) camera->clearColor = sky;
}

void TrackBuilder::Ground() {
  Vector3 lo = line_->points().front(), hi = lo;
  for (const Vector3& p : line_->points()) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // A square as long as the track's longer side plus 400, centred on the track: bounds of 250 by
  // 400 give 800, which leaves at least 200 on every side.
  float size = std::ceil(std::max(hi.x - lo.x, hi.z - lo.z) + 400.0f);
  auto ground = std::make_unique<GameObject>("Ground");
  // A little below the lowest road, so the two never fight over the same pixels.
  ground->transform().localPosition = {(lo.x + hi.x) * 0.5f, lo.y - 0.1f, (lo.z + hi.z) * 0.5f};
  Show(*ground, "mesh/plane?size=" + Num(size),
       "material/" + data_.ground + "?tiling=" + Num(std::round(size / 8.0f)));
  auto* box = ground->AddComponent<BoxCollider>();
  // One unit thick and centred half a unit down, which puts the collider's top face level with the
  // object's origin.
  box->size = {size, 1.0f, size};
  box->center = {0.0f, -0.5f, 0.0f};
  gameObject()->AddChild(std::move(ground));
}

void TrackBuilder::Road() {
  // Rounded to the millimetre, so that the renderer, reading the points back from the asset
  // name, makes exactly the triangles the collider gets.
  std::vector<Vector3> points;
  std::string list;
  for (const Vector3& p : line_->points()) {
    Vector3 q(Millimetres(p.x), Millimetres(p.y), Millimetres(p.z));
    points.push_back(q);
    if (!list.empty()) list += ';';
    list += Num(q.x) + "," + Num(q.y) + "," + Num(q.z);
  }
  float width = Millimetres(data_.width);
  // The width, the one subdivision and the closed flag must agree with the asset name below, or
  // the visible road and its collider part company.
  MeshData mesh = meshes::Ribbon(points, width, 1, true);
  std::vector<Vector3> triangles;
  // The collider takes plain triangles, so each index is expanded into its position, three in a
  // row per triangle.
  for (std::uint32_t index : mesh.indices) triangles.push_back(mesh.vertices[index].position);

  auto road = std::make_unique<GameObject>("Road");
  Show(*road, "mesh/ribbon?points=" + list + "&width=" + Num(width) + "&subdivisions=1&closed=true",
       "material/" + data_.surface);
  road->AddComponent<MeshCollider>()->SetTriangles(std::move(triangles));
  gameObject()->AddChild(std::move(road));

  auto stripe = std::make_unique<GameObject>("Start Line");
  Show(*stripe, BoxMesh({data_.width, 0.02f, 1.2f}), "material/white");
  GameObject* added = gameObject()->AddChild(std::move(stripe));
  // Lifted a centimetre off the road so that the stripe is not lost in its surface.
  Place(*added, startDistance_, 0.0f, 0.01f);
}

void TrackBuilder::Barriers() {
  GameObject* group = Group("Barriers");
  constexpr float kThickness = 0.6f;
  // Two steps of the centre line per wall piece; each overlaps the next a little so that no
  // gap opens on the outside of a bend.
  const float piece = 2.0f * line_->step();
  // An odd point leaves one step over, which the last piece takes up: with 7 points there are 3
  // pieces, and the third runs over three steps to the end of the lap.
  int count = static_cast<int>(line_->points().size()) / 2;
  // The distance to the middle of a wall, so that its inner face is barrierDistance from the
  // road's edge. A road 10 wide with a gap of 2 gives 5 + 2 + 0.3 = 7.3.
  float reach = data_.width * 0.5f + data_.barrierDistance + kThickness * 0.5f;
  for (int side : {-1, 1}) {
    for (int k = 0; k < count; ++k) {
      float d0 = k * piece;
      float d1 = (k + 1 == count) ? line_->length() : d0 + piece;
      Vector3 a = line_->PointAt(d0) + line_->RightAt(d0) * (reach * side);
      Vector3 b = line_->PointAt(d1) + line_->RightAt(d1) * (reach * side);
      // Rounded up to a quarter so that the many pieces share a few meshes. Ends 4.1 apart plus
      // the overlap of 0.6 make 4.7, built as 4.75.
      float length = std::ceil((glm::distance(a, b) + kThickness) * 4.0f) / 4.0f;
      Vector3 size{kThickness, data_.barrierHeight, length};
      auto wall = std::make_unique<GameObject>((side < 0 ? "Left " : "Right ") + std::to_string(k));
      Show(*wall, BoxMesh(size), k % 2 ? "material/white" : "material/red");
      wall->AddComponent<BoxCollider>()->size = size;
      Vector3 middle = (a + b) * 0.5f + Vector3(0, data_.barrierHeight * 0.5f, 0);
      // Posed while still detached, so the wall joins the scene already in its place.
      PoseUnder(*wall, *group, middle, Along(b - a));
      group->AddChild(std::move(wall));
    }
  }
}

void TrackBuilder::Waypoints() {
  GameObject* container = Group(kWaypointContainer);
  // At least eight, however short the lap. Each place is worked out from i rather than by adding
  // up a gap, so no rounding error builds up round the lap.
  int count = std::max(8, static_cast<int>(std::lround(line_->length() / kWaypointSpacing)));
  for (int i = 0; i < count; ++i) {
    GameObject* waypoint =
        container->AddChild(std::make_unique<GameObject>("Waypoint " + std::to_string(i)));
    // Half a metre up: a car put back on a waypoint lands on its wheels.
    Place(*waypoint, startDistance_ + line_->length() * i / count, 0.0f, 0.5f);
  }
}

void TrackBuilder::SensorRows() {
  if (!tracker) {
    Log::Warning("TrackBuilder on " + gameObject()->name() + " has no tracker: no sensor rows");
    return;
  }
  // AddCar copies the lap count into each car, so a car registered before this keeps the tracker's
  // earlier number.
  tracker->laps = data_.laps;
  // A row count of 0 or less in the file means one about every 40 units, and at least six: a lap
  // of 400 gets 10.
  int rows = data_.sensorRows > 0
                 ? data_.sensorRows
                 : std::max(6, static_cast<int>(std::lround(line_->length() / 40.0f)));
  // Three posts across the road, reaching the barriers, so no line past the row misses it.
  constexpr int kPosts = 3;
  float across = data_.width + 2.0f * data_.barrierDistance;
  // Half a unit more than a third, so neighbouring posts overlap. With 12 to cover, posts 4.5 wide
  // stand at -4, 0 and 4.
  float postWidth = across / kPosts + 0.5f;
  GameObject& parent = *tracker->gameObject();
  // Rows are named from 1, and row 1 lies on the start line.
  for (int k = 1; k <= rows; ++k) {
    std::unique_ptr<GameObject> row = Instance(sensorRowPrefab, std::to_string(k));
    for (int p = 0; p < kPosts; ++p) {
      auto post = std::make_unique<GameObject>("Sensor " + std::to_string(p));
      post->transform().localPosition = {(p - (kPosts - 1) * 0.5f) * (across / kPosts), 0.0f, 0.0f};
      post->AddComponent<PositionSensor>()->width = postWidth;
      row->AddChild(std::move(post));
    }
    float d = startDistance_ + line_->length() * (k - 1) / rows;
    // Turned along the driving direction, which gives the posts the forward that
    // PositionSensor::Crossed measures against.
    PoseUnder(*row, parent, line_->PointAt(d), Along(line_->DirectionAt(d)));
    parent.AddChild(std::move(row));
  }
}

void TrackBuilder::Checkpoints() {
  GameObject* group = Group("Checkpoints");
  std::vector<GameObject*> built;
  for (int k = 0; k < data_.checkpoints; ++k) {
    std::unique_ptr<GameObject> gate =
        Instance(checkpointPrefab, "Checkpoint " + std::to_string(k));
    // A collider the prefab brings keeps its own trigger setting, but its size and centre are
    // replaced, since only the track knows how wide the gate must be.
    auto* box = gate->GetComponent<BoxCollider>();
    if (!box) {
      box = gate->AddComponent<BoxCollider>();
      box->isTrigger = true;
    }
    box->size = {data_.width + 2.0f * data_.barrierDistance, 4.0f, 2.0f};
    // Half the height of 4 up, so the box stands on the road.
    box->center = {0.0f, 2.0f, 0.0f};
    GameObject* added = group->AddChild(std::move(gate));
    Place(*added, startDistance_ + line_->length() * k / std::max(1, data_.checkpoints), 0.0f);
    built.push_back(added);
  }
  // Done after the loop, so that an owner's change hook sees the full list.
  for (Component* owner : checkpointsTo)
    if (owner) HandOver(owner, checkpointsField, built, "checkpoints");
}

void TrackBuilder::Pickups() {
  GameObject* group = Group(pickupsGroup.empty() ? std::string("Pickups") : pickupsGroup);
  std::vector<GameObject*> built;
  for (std::size_t k = 0; k < data_.pickups.size(); ++k) {
    const TrackSpot& spot = data_.pickups[k];
    std::unique_ptr<GameObject> pickup = Instance(pickupPrefab, "Pickup " + std::to_string(k));
    // Unlike a checkpoint's, a pickup prefab's own collider is left entirely as it is.
    if (!pickup->GetComponent<BoxCollider>()) {
      auto* box = pickup->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {4.0f, 2.0f, 2.0f};
      box->center = {0.0f, 1.0f, 0.0f};
    }
    GameObject* added = group->AddChild(std::move(pickup));
    Place(*added, DistanceAt(spot.at), spot.offset);
    built.push_back(added);
  }
  // Without a receiver the pickups still stand on the track, but are neither listed nor linked.
  if (!pickupsTo) return;
  HandOver(pickupsTo, pickupsField, built, "pickups");
  if (pickupLink.empty()) return;
  for (GameObject* pickup : built) Link(*pickup, pickupLink, pickupsTo);
}

void TrackBuilder::Grid() {
  GameObject* grid = Group("Grid");
  // The longer list decides, so a holder without a name still gets a slot, and so does a name
  // without a holder.
  const std::size_t slots = std::max(gridSlots.size(), gridHolders.size());
  // Never more columns than slots, so a single car starts in the middle. Two columns on a road 10
  // wide lie at -2.5 and 2.5.
  const int columns = std::max(1, std::min(kGridColumns, static_cast<int>(slots)));
  for (std::size_t k = 0; k < slots; ++k) {
    int row = static_cast<int>(k) / columns;
    int column = static_cast<int>(k) % columns;
    // Rows go backwards from the start line; a distance below zero wraps to the end of the lap.
    float d = startDistance_ - kGridBack - kGridRowGap * static_cast<float>(row);
    // Even shares of the road's width, the first slot leftmost.
    float offset = data_.width * ((static_cast<float>(column) + 0.5f) / columns - 0.5f);
    bool named = k < gridSlots.size() && !gridSlots[k].empty();
    std::string name = named ? gridSlots[k] : "Slot " + std::to_string(k + 1);
    GameObject* spawn = grid->AddChild(std::make_unique<GameObject>(name));
    if (k < gridTags.size() && !gridTags[k].empty()) spawn->SetTag(gridTags[k]);
    Place(*spawn, d, offset);
    GameObject* holder = k < gridHolders.size() ? gridHolders[k] : nullptr;
    if (!holder) continue;
    // The holder already lives elsewhere in the scene, so it is moved to the slot's pose and keeps
    // its parent.
    holder->transform().SetPosition(line_->PointAt(d) + line_->RightAt(d) * offset);
    holder->transform().SetRotation(Along(line_->DirectionAt(d)));
  }
}

void TrackBuilder::Places() {
  GameObject* group = Group("Places");
  for (const TrackSpot& spot : data_.places) {
    // An empty object that carries only a name and a pose.
    GameObject* place = group->AddChild(std::make_unique<GameObject>(spot.name));
    Place(*place, DistanceAt(spot.at), spot.offset);
  }
}

void TrackBuilder::Scenery() {
  GameObject* group = Group("Scenery");
  // Everything below draws from this one sequence, so adding, dropping or reordering a draw
  // changes all the scenery after it.
  Scatter scatter(data_.seed);
  // The nearest an item's origin may come to any part of the centre line.
  float clear = data_.width * 0.5f + data_.barrierDistance + 2.0f;
  int item = 0;
  for (const SceneryRule& rule : data_.scenery) {
    // The count bounds the walk too: the file's check keeps it far below, and so a spacing
    // too small for a float to step past the lap's length cannot walk on for ever.
    int laid = 0;
    for (float s = rule.every * 0.5f; s < line_->length() && laid < track_limits::kMaxSceneryItems;
         s += rule.every, ++laid) {
      for (int side : {-1, 1}) {
        // Side 0 means both sides; otherwise -1 is left and 1 is right.
        if (rule.side != 0 && rule.side != side) continue;
        // Drawn before the distance check, so a skipped item still uses up one number.
        float out =
            data_.width * 0.5f + data_.barrierDistance + rule.distance + scatter.Range(0.0f, 3.0f);
        float d = startDistance_ + s;
        Vector3 at = line_->PointAt(d) + line_->RightAt(d) * (out * side);
        // Inside a bend another part of the road may come this close.
        if (line_->DistanceTo(at) < clear) continue;
        // Numbered across all rules, counting only the items that are kept.
        auto thing = std::make_unique<GameObject>(rule.kind + " " + std::to_string(item++));
        thing->transform().localPosition = at;
        thing->transform().localRotation = math::Euler({0.0f, scatter.Range(0.0f, 360.0f), 0.0f});
        if (rule.kind == "tree") {
          float height = scatter.Range(2.5f, 4.5f);
          auto trunk = std::make_unique<GameObject>("Trunk");
          trunk->transform().localPosition = {0, height * 0.5f, 0};
          Show(*trunk, "mesh/cylinder?segments=8&radius=0.25&height=" + Num(height),
               "material/standard?color=0.4,0.27,0.15");
          auto crown = std::make_unique<GameObject>("Crown");
          float radius = scatter.Range(1.4f, 2.4f);
          // The crown sinks into the trunk by 0.4 of its radius: a trunk 3 high with a radius of 2
          // puts the centre at 4.2 and the underside at 2.2.
          crown->transform().localPosition = {0, height + radius * 0.6f, 0};
          Show(*crown, "mesh/sphere?segments=10&rings=8&radius=" + Num(radius),
               data_.night ? "material/standard?color=0.1,0.25,0.12"
                           : "material/standard?color=0.2,0.5,0.2");
          thing->AddChild(std::move(trunk));
          thing->AddChild(std::move(crown));
        } else if (rule.kind == "building") {
          // Values in braces are evaluated left to right, so width, height and depth take their
          // draws in that order with every compiler. Whole numbers keep the variety of meshes
          // down.
          Vector3 size{std::round(scatter.Range(8.0f, 16.0f)),
                       std::round(scatter.Range(6.0f, 24.0f)),
                       std::round(scatter.Range(8.0f, 16.0f))};
          // The width is known only now, so the centre moves outwards by half of it.
          thing->transform().localPosition += line_->RightAt(d) * (side * size.x * 0.5f);
          auto block = std::make_unique<GameObject>("Block");
          block->transform().localPosition = {0, size.y * 0.5f, 0};
          Show(*block, BoxMesh(size),
               data_.night
                   ? "material/standard?color=0.18,0.18,0.24&emission=0.05,0.05,0.02"
                   : (item % 3 ? "material/standard?color=0.7,0.68,0.62" : "material/copper"));
          thing->AddChild(std::move(block));
        } else if (rule.kind == "lamp") {
          // The pole is 6 high and stands on its origin; the head at 6.1 reaches down to 5.975,
          // just over the pole's top.
          auto pole = std::make_unique<GameObject>("Pole");
          pole->transform().localPosition = {0, 3.0f, 0};
          Show(*pole, "mesh/cylinder?segments=8&radius=0.12&height=6", "material/chrome");
          auto head = std::make_unique<GameObject>("Head");
          head->transform().localPosition = {0, 6.1f, 0};
          Show(*head, BoxMesh({0.8f, 0.25f, 0.8f}),
               data_.night ? "material/unlit?color=1,0.9,0.6"
                           : "material/standard?color=0.8,0.8,0.8");
          if (data_.night) {
            auto* lamp = head->AddComponent<Light>();
            lamp->type = LightType::Point;
            lamp->color = {1.0f, 0.85f, 0.55f, 1.0f};
            lamp->intensity = 1.6f;
            lamp->range = 22.0f;
          }
          thing->AddChild(std::move(pole));
          thing->AddChild(std::move(head));
        } else if (rule.kind == "rock") {
          float r = scatter.Range(0.8f, 2.2f);
          // Flattened by a random amount and stretched a little, so that the spheres do not all
          // look alike. The centre stays at road height, which sinks the lower part.
          thing->transform().localScale = {1.0f, scatter.Range(0.5f, 0.9f), 1.2f};
          Show(*thing, "mesh/sphere?segments=8&rings=6&radius=" + Num(r),
               "material/standard?color=0.5,0.47,0.42");
        } else {  // stand
          // Takes every kind not named above. The random turn is replaced, so that the stand faces
          // the road from whichever side it is on.
          thing->transform().localRotation = Along(-line_->RightAt(d) * static_cast<float>(side));
          auto seats = std::make_unique<GameObject>("Seats");
          seats->transform().localPosition = {0, 2.5f, 0};
          seats->transform().localRotation = math::Euler({-20, 0, 0});
          Show(*seats, BoxMesh({24.0f, 0.6f, 8.0f}), "material/standard?color=0.25,0.35,0.6");
          auto roof = std::make_unique<GameObject>("Roof");
          roof->transform().localPosition = {0, 7.0f, 2.0f};
          Show(*roof, BoxMesh({25.0f, 0.3f, 9.0f}), "material/white");
          thing->AddChild(std::move(seats));
          thing->AddChild(std::move(roof));
        }
        // Added once its parts are attached, so the item joins the scene whole.
        group->AddChild(std::move(thing));
      }
    }
  }
}

// ---------------------------------------------------------------- helpers

GameObject* TrackBuilder::Group(const std::string& name) {
  // The parent owns the new group; the pointer returned is only for filling it.
  return gameObject()->AddChild(std::make_unique<GameObject>(name));
}

std::unique_ptr<GameObject> TrackBuilder::Instance(const std::string& prefab,
                                                   const std::string& name) {
  std::unique_ptr<GameObject> object;
  if (!prefab.empty()) {
    std::string why;
    object = gameObject()->engine()->BuildPrefab(prefab, &why);
    if (!object) Log::Error("TrackBuilder: prefab \"" + prefab + "\": " + why);
  }
  // A prefab that fails to build is logged and replaced by an empty object, so callers always get
  // one and the numbering has no holes.
  if (!object) object = std::make_unique<GameObject>(name);
  // A prefab's own name gives way too, so that objects are named alike with or without one.
  object->SetName(name);
  return object;
}

// Sets the pose through the world setters, so call it once the object is under its parent, as
// every caller here does; PoseUnder serves those still detached.
void TrackBuilder::Place(GameObject& object, float distance, float offset, float lift) const {
  Vector3 at = line_->PointAt(distance) + line_->RightAt(distance) * offset + Vector3(0, lift, 0);
  object.transform().SetPosition(at);
  object.transform().SetRotation(Along(line_->DirectionAt(distance)));
}

void TrackBuilder::HandOver(Component* owner, const std::string& field,
                            const std::vector<GameObject*>& items, const char* what) {
  const TypeInfo* type = owner->type();
  const FieldInfo* info = type ? type->FindField(field) : nullptr;
  // The kind check is what makes the cast below valid: the address is untyped, and writing a list
  // over another kind of field would corrupt the owner.
  if (!info || info->kind != FieldKind::ObjectList) {
    Log::Error("TrackBuilder: " + owner->typeName() + " on " + owner->gameObject()->name() +
               " has no list of objects \"" + field + "\" to take the " + what);
    return;
  }
  *static_cast<std::vector<GameObject*>*>(info->address(owner)) = items;
  // Called after the write, so the hook sees the new list.
  if (info->changed) info->changed(owner);
}

// Splits "Type.field" at the first dot: the part before it finds the component on the item, the
// part after it the field. Text without a dot finds no component and ends in the error below.
void TrackBuilder::Link(GameObject& item, const std::string& typeAndField, Component* target) {
  auto dot = typeAndField.find('.');
  Component* holder =
      dot == std::string::npos ? nullptr : item.GetComponent(typeAndField.substr(0, dot));
  const FieldInfo* info =
      holder && holder->type() ? holder->type()->FindField(typeAndField.substr(dot + 1)) : nullptr;
  // The order matters: `info` must be known before its kind is read, and the kind before it is
  // asked about the target.
  if (!info || info->kind != FieldKind::Component || !info->accepts(target)) {
    Log::Error("TrackBuilder: " + item.name() + " has no reference \"" + typeAndField +
               "\" that can point at " + target->typeName());
    return;
  }
  // Written through the field's own function, as the pointer's exact type is known only to the
  // field.
  info->writeRef(info->address(holder), target);
  if (info->changed) info->changed(holder);
}

}  // namespace cw
