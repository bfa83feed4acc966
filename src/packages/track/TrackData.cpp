#include "packages/track/TrackData.h"

#include <set>

#include <nlohmann/json.hpp>

namespace cw {

namespace {

using nlohmann::json;

// Reads the keys of one JSON object, refusing any it does not know, so that a misspelt key is
// an error instead of a silent default.
class Reader {
 public:
  Reader(const json& object, std::string where, std::string* error)
      : object_(object), where_(std::move(where)), error_(error) {}

  bool Known(std::initializer_list<const char*> keys) {
    if (!object_.is_object()) return Fail(where_ + " is not an object");
    std::set<std::string> allowed(keys.begin(), keys.end());
    for (const auto& item : object_.items())
      if (!allowed.count(item.key())) return Fail(where_ + ": unknown key \"" + item.key() + "\"");
    return true;
  }
  bool Number(const char* key, float* out) {
    if (!object_.contains(key)) return true;
    const json& v = object_[key];
    if (!v.is_number()) return Fail(Name(key) + " must be a number");
    *out = v.get<float>();
    return true;
  }
  bool Whole(const char* key, int* out) {
    if (!object_.contains(key)) return true;
    const json& v = object_[key];
    if (!v.is_number_integer()) return Fail(Name(key) + " must be a whole number");
    *out = v.get<int>();
    return true;
  }
  bool Text(const char* key, std::string* out) {
    if (!object_.contains(key)) return true;
    const json& v = object_[key];
    if (!v.is_string()) return Fail(Name(key) + " must be a string");
    *out = v.get<std::string>();
    return true;
  }
  bool Points(const char* key, std::vector<Vector3>* out) {
    if (!object_.contains(key)) return true;
    const json& v = object_[key];
    if (!v.is_array()) return Fail(Name(key) + " must be a list of [x, y, z]");
    for (const json& p : v) {
      if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
          !p[2].is_number())
        return Fail(Name(key) + " must be a list of [x, y, z], found " + p.dump());
      out->push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
    return true;
  }
  const json* List(const char* key) {
    if (!object_.contains(key)) return nullptr;
    if (!object_[key].is_array()) {
      Fail(Name(key) + " must be a list");
      return nullptr;
    }
    return &object_[key];
  }
  std::string Name(const char* key) const { return where_ + ": \"" + key + "\""; }
  bool Fail(const std::string& why) {
    if (error_ && error_->empty()) *error_ = why;
    return false;
  }
  bool failed() const { return error_ && !error_->empty(); }

 private:
  const json& object_;
  std::string where_;
  std::string* error_;
};

bool ReadSpots(Reader& track, const char* key, std::vector<TrackSpot>* out, bool named) {
  const json* list = track.List(key);
  if (!list) return !track.failed();
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    std::string why;
    Reader spot((*list)[i], where, &why);
    TrackSpot s;
    if (!spot.Known({"name", "at", "offset"}) || !spot.Text("name", &s.name) ||
        !spot.Number("at", &s.at) || !spot.Number("offset", &s.offset))
      return track.Fail(why);
    if (s.at < 0.0f || s.at > 1.0f)
      return track.Fail(where + ": \"at\" is a share of the lap, 0 to 1");
    if (named && s.name.empty()) return track.Fail(where + " needs a \"name\"");
    out->push_back(s);
  }
  return true;
}

bool ReadScenery(Reader& track, std::vector<SceneryRule>* out) {
  const json* list = track.List("scenery");
  if (!list) return !track.failed();
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string where = "scenery[" + std::to_string(i) + "]";
    std::string why;
    Reader r((*list)[i], where, &why);
    SceneryRule rule;
    std::string side = "both";
    if (!r.Known({"kind", "every", "distance", "side"}) || !r.Text("kind", &rule.kind) ||
        !r.Number("every", &rule.every) || !r.Number("distance", &rule.distance) ||
        !r.Text("side", &side))
      return track.Fail(why);
    static const std::set<std::string> kinds = {"tree", "building", "lamp", "rock", "stand"};
    if (!kinds.count(rule.kind))
      return track.Fail(where + ": \"kind\" is one of tree, building, lamp, rock, stand");
    if (rule.every <= 0.0f) return track.Fail(where + ": \"every\" must be above 0");
    if (side == "left")
      rule.side = -1;
    else if (side == "right")
      rule.side = 1;
    else if (side == "both")
      rule.side = 0;
    else
      return track.Fail(where + ": \"side\" is left, right or both");
    out->push_back(rule);
  }
  return true;
}

}  // namespace

bool TrackData::Parse(const std::string& text, TrackData* out, std::string* error) {
  std::string why;
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  TrackData d;
  Reader r(doc, "track", &why);
  std::string time = "day";
  int seed = 1;
  bool ok = r.Known({"title", "laps", "width", "surface", "ground", "time", "centre", "start",
                     "sensorRows", "checkpoints", "pickups", "barrierHeight", "barrierDistance",
                     "scenery", "places", "seed"}) &&
            r.Text("title", &d.title) && r.Whole("laps", &d.laps) && r.Number("width", &d.width) &&
            r.Text("surface", &d.surface) && r.Text("ground", &d.ground) && r.Text("time", &time) &&
            r.Points("centre", &d.centre) && r.Number("start", &d.start) &&
            r.Whole("sensorRows", &d.sensorRows) && r.Whole("checkpoints", &d.checkpoints) &&
            ReadSpots(r, "pickups", &d.pickups, false) &&
            r.Number("barrierHeight", &d.barrierHeight) &&
            r.Number("barrierDistance", &d.barrierDistance) && ReadScenery(r, &d.scenery) &&
            ReadSpots(r, "places", &d.places, true) && r.Whole("seed", &seed);
  if (ok && time != "day" && time != "night") ok = r.Fail("track: \"time\" is day or night");
  if (ok && d.centre.size() < 3) ok = r.Fail("track: \"centre\" needs at least three points");
  if (ok && d.width <= 0.0f) ok = r.Fail("track: \"width\" must be above 0");
  if (ok && d.laps < 0) ok = r.Fail("track: \"laps\" cannot be negative");
  if (ok && (d.start < 0.0f || d.start > 1.0f))
    ok = r.Fail("track: \"start\" is a share of the lap, 0 to 1");
  if (ok && (d.sensorRows < 0 || d.checkpoints < 0))
    ok = r.Fail("track: \"sensorRows\" and \"checkpoints\" cannot be negative");
  if (!ok) {
    if (error) *error = why;
    return false;
  }
  d.night = time == "night";
  d.seed = static_cast<unsigned>(seed);
  *out = std::move(d);
  return true;
}

}  // namespace cw
