/*
 * Turns the JSON text of a track into a TrackData, or into a single error message.
 * TrackData::Parse has TrackJson build the tree, then ReadTrack walks it with one Reader per
 * object, filling a local TrackData that is handed over only once the checks have passed. The
 * readers share one error string: the first message put there stays, and false returned up the &&
 * chains ends the reading. Checks on single values come first; those that weigh several values
 * together, such as lap length against road width, run last on the filled struct.
 */
#include "packages/track/TrackData.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "packages/track/CentreLine.h"
#include "packages/track/TrackJson.h"
#include "packages/track/TrackLimits.h"

namespace cw {

namespace {

using nlohmann::json;
namespace limits = track_limits;

// Six significant digits without trailing zeros: 0.5 gives "0.5" and 1234567 gives "1.23457e+06",
// so the text fits the 32 bytes.
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Reads the keys of one JSON object, refusing any it does not know, so that a misspelt key is
// an error instead of a silent default. Every error names the file, the line and column of
// the value, the key, what was wrong and, for a number, the range it must lie in.
class Reader {
 public:
  // Keeps references to `doc` and `object` and the bare `error` pointer, so all three must outlive
  // the reader, and `error` must not be null.
  Reader(const TrackJson& doc, const json& object, std::string where, std::string* error)
      : doc_(doc), object_(object), where_(std::move(where)), error_(error) {}

  bool Known(std::initializer_list<const char*> keys) {
    if (!object_.is_object())
      return Fail(object_, where_ + " must be an object, found " + QuoteShort(object_));
    std::set<std::string> allowed(keys.begin(), keys.end());
    // item.value() refers to the element inside the tree, not to a copy; the place of an error is
    // looked up by that address.
    for (const auto& item : object_.items())
      if (!allowed.count(item.key()))
        return Fail(item.value(), where_ + ": unknown key \"" + item.key() + "\"");
    return true;
  }
  // A number from `lo` to `hi`; out of range, `range` (or the bounds) says what it may be.
  bool Number(const char* key, float* out, double lo, double hi, const std::string& range = "") {
    const json* v = Find(key);
    // A missing key counts as success and leaves *out alone, so the caller's default stands.
    // Whole, Text and Points do the same.
    if (!v) return true;
    if (!v->is_number()) return Fail(*v, Name(key) + " must be a number, found " + QuoteShort(*v));
    double x = v->get<double>();
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused
    // too.
    if (!(x >= lo && x <= hi)) {
      std::string allowed = range.empty() ? "from " + Num(lo) + " to " + Num(hi) : range;
      return Fail(*v, Name(key) + " is " + QuoteShort(*v) + ", past the limit: " + allowed);
    }
    *out = static_cast<float>(x);
    return true;
  }
  // Accepts 3 and 3.0 but not 2.5. The result is cast to int, so `lo` and `hi` must fit one, and
  // `hi` must not be negative because it is also compared as unsigned.
  bool Whole(const char* key, int* out, std::int64_t lo, std::int64_t hi) {
    const json* v = Find(key);
    if (!v) return true;
    // is_number_integer() is true for unsigned values as well, so the range test below asks for
    // unsigned first; 2^63 read as a signed number would come out negative.
    bool whole = v->is_number_integer() ||
                 (v->is_number_float() && std::floor(v->get<double>()) == v->get<double>());
    if (!whole) return Fail(*v, Name(key) + " must be a whole number, found " + QuoteShort(*v));
    // Written past what 64 bits hold, a whole number arrives as a float.
    bool fits = v->is_number_unsigned() ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                : v->is_number_integer()
                    ? v->get<std::int64_t>() >= lo && v->get<std::int64_t>() <= hi
                    : v->get<double>() >= static_cast<double>(lo) &&
                          v->get<double>() <= static_cast<double>(hi);
    if (!fits)
      return Fail(*v, Name(key) + " is " + QuoteShort(*v) + ", past the limit: from " +
                          std::to_string(lo) + " to " + std::to_string(hi));
    *out = static_cast<int>(v->is_number_float() ? static_cast<std::int64_t>(v->get<double>())
                                                 : v->get<std::int64_t>());
    return true;
  }
  bool Text(const char* key, std::string* out) {
    const json* v = Find(key);
    if (!v) return true;
    if (!v->is_string()) return Fail(*v, Name(key) + " must be a string, found " + QuoteShort(*v));
    *out = v->get<std::string>();
    return true;
  }
  bool Points(const char* key, std::vector<Vector3>* out) {
    const json* v = Find(key);
    if (!v) return true;
    if (!v->is_array()) return Fail(*v, Name(key) + " must be a list of [x, y, z]");
    if (v->size() > limits::kMaxCentrePoints)
      return Fail(*v, Name(key) + " has " + std::to_string(v->size()) +
                          " points, past the limit of " + std::to_string(limits::kMaxCentrePoints));
    for (std::size_t i = 0; i < v->size(); ++i) {
      // A reference, not a copy: Fail finds the place of `p` by its address.
      const json& p = (*v)[i];
      std::string at = std::string(key) + "[" + std::to_string(i) + "]";
      // An entry that is a bare number or string has no recorded place, so the error falls back to
      // that of the whole list.
      if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
          !p[2].is_number())
        return Fail(p, *v, at + " must be a list of [x, y, z], found " + QuoteShort(p));
      for (int axis = 0; axis < 3; ++axis) {
        // The error is placed at the point, not the coordinate, because numbers inside a list have
        // no place of their own.
        double c = p[axis].get<double>();
        if (!(std::abs(c) <= limits::kMaxCoordinate))
          return Fail(p, *v,
                      at + ": " + "xyz"[axis] + " is " + QuoteShort(p[axis]) +
                          ", past the limit of " + Num(limits::kMaxCoordinate) +
                          " m either side of 0");
      }
      out->push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
    return true;
  }
  // A list of at most `most` entries, or null when the key is missing or (failing) no list.
  const json* List(const char* key, std::size_t most) {
    const json* v = Find(key);
    if (!v) return nullptr;
    if (!v->is_array()) {
      Fail(*v, Name(key) + " must be a list, found " + QuoteShort(*v));
      return nullptr;
    }
    if (v->size() > most) {
      Fail(*v, Name(key) + " has " + std::to_string(v->size()) + " entries, past the limit of " +
                   std::to_string(most));
      return nullptr;
    }
    return v;
  }

  std::string Name(const char* key) const { return where_ + ": \"" + key + "\""; }
  // An error at a value of the file: its place where known, else `fallback`'s.
  bool Fail(const json& at, const json& fallback, const std::string& why) {
    std::string where = doc_.Where(at);
    return Fail(where.empty() ? fallback : at, why);
  }
  bool Fail(const json& at, const std::string& why) {
    // Keeps the first error only, but returns false every time, so callers can return the result
    // directly.
    if (error_->empty()) {
      std::string where = doc_.Where(at);
      *error_ = (where.empty() ? std::string() : where + ": ") + why;
    }
    return false;
  }
  // Looks at the shared string, so it also reports an error recorded through another reader.
  bool failed() const { return !error_->empty(); }
  const json& object() const { return object_; }
  const json* Find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

 private:
  const TrackJson& doc_;
  const json& object_;
  std::string where_;
  std::string* error_;
};

bool ReadSpots(const TrackJson& doc, Reader& track, const char* key, std::size_t most,
               std::vector<TrackSpot>* out, bool named, std::string* error) {
  const json* list = track.List(key, most);
  // Null means either that the key is absent, which is fine and leaves *out empty, or that List
  // has just recorded an error; failed() tells the two apart.
  if (!list) return !track.failed();
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    Reader spot(doc, (*list)[i], where, error);
    TrackSpot s;
    // Known comes first so that an entry that is no object is refused before its keys are read.
    if (!spot.Known({"name", "at", "offset"}) || !spot.Text("name", &s.name) ||
        !spot.Number("at", &s.at, 0.0, 1.0, "\"at\" is a share of the lap, 0 to 1") ||
        !spot.Number("offset", &s.offset, -limits::kMaxOffset, limits::kMaxOffset))
      return false;
    // Catches a missing name and an empty one alike, since both leave s.name empty.
    if (named && s.name.empty()) return spot.Fail((*list)[i], where + " needs a \"name\"");
    out->push_back(s);
  }
  return true;
}

bool ReadSide(Reader& r, const std::string& where, int* side) {
  std::string text = "both";
  if (!r.Text("side", &text)) return false;
  static const std::map<std::string, int> sides = {{"left", -1}, {"right", 1}, {"both", 0}};
  auto it = sides.find(text);
  // "both" is in the map, so only text read from the file can get here, and Find("side") cannot be
  // null.
  if (it == sides.end())
    return r.Fail(*r.Find("side"),
                  where + ": \"side\" is left, right or both, not " + QuoteShort(json(text)));
  *side = it->second;
  return true;
}

bool ReadScenery(const TrackJson& doc, Reader& track, std::vector<SceneryRule>* out,
                 std::string* error) {
  const json* list = track.List("scenery", limits::kMaxSceneryRules);
  if (!list) return !track.failed();
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string where = "scenery[" + std::to_string(i) + "]";
    Reader r(doc, (*list)[i], where, error);
    SceneryRule rule;
    if (!r.Known({"kind", "every", "distance", "side"}) || !r.Text("kind", &rule.kind) ||
        !r.Number("every", &rule.every, limits::kMinSpacing, limits::kMaxLapLength,
                  "at least " + Num(limits::kMinSpacing) + " m apart, at most " +
                      Num(limits::kMaxLapLength)) ||
        !r.Number("distance", &rule.distance, -limits::kMaxOffset, limits::kMaxOffset) ||
        !ReadSide(r, where, &rule.side))
      return false;
    static const std::set<std::string> kinds = {"tree", "building", "lamp", "rock", "stand"};
    // A rule has no default kind: without the key it stays empty, is not in the set, and the error
    // points at the entry itself.
    if (!kinds.count(rule.kind)) {
      const json* kind = r.Find("kind");
      return r.Fail(kind ? *kind : (*list)[i],
                    where + ": \"kind\" is one of tree, building, lamp, rock, stand, not " +
                        QuoteShort(json(rule.kind)));
    }
    out->push_back(rule);
  }
  return true;
}

// How many items the rules lay along a lap of `length`: one every `every` metres from half a
// spacing after the line, on one side or both.
double SceneryItems(const std::vector<SceneryRule>& rules, double length) {
  double items = 0.0;
  // On a lap of 1000 m with `every` 40, the first item is at 20 m and floor(980 / 40) + 1 = 25 fit
  // on a side, 50 on both. A lap of 20 m or less gets none. `every` must be above 0, which
  // ReadScenery ensures through kMinSpacing.
  for (const SceneryRule& rule : rules) {
    double along = length > rule.every * 0.5
                       ? std::floor((length - rule.every * 0.5) / rule.every) + 1.0
                       : 0.0;
    items += along * (rule.side == 0 ? 2.0 : 1.0);
  }
  return items;
}

// What only the whole file tells: the lap the centre line makes, and what is laid along it.
bool CheckLap(Reader& r, const TrackData& d) {
  // Not null: ReadTrack calls this only after finding at least three points, which can only have
  // come from the key.
  const json& centre = *r.Find("centre");
  float length = CentreLine::Measure(d.centre);
  if (!(length <= limits::kMaxLapLength))
    return r.Fail(centre, "track: \"centre\" makes a lap of " + Num(length) +
                              " m, past the limit of " + Num(limits::kMaxLapLength) + " m");
  // Equality is refused too: a road 12 m wide needs a lap of more than 12 m.
  if (length <= d.width)
    return r.Fail(centre, "track: \"centre\": the centre line is too short for a road (a lap of " +
                              Num(length) + " m for a road " + Num(d.width) + " m wide)");
  // Each rule can be within its own limits and still lay too much: every 0.5 m on both sides gives
  // exactly 5000 items on a 1250 m lap, which passes, and 5004 on 1251 m, which does not.
  double items = SceneryItems(d.scenery, length);
  if (items > limits::kMaxSceneryItems)
    return r.Fail(*r.Find("scenery"), "track: \"scenery\" lays " + Num(items) +
                                          " items along the lap, past the limit of " +
                                          std::to_string(limits::kMaxSceneryItems));
  return true;
}

bool ReadTrack(const TrackJson& doc, TrackData* d, std::string* error) {
  Reader r(doc, doc.root(), "track", error);
  // `time` and `seed` are read into locals because TrackData stores them in another form; these
  // defaults match its own, day and 1.
  std::string time = "day";
  int seed = 1;
  constexpr auto kIntMin = std::numeric_limits<int>::min();
  constexpr auto kIntMax = std::numeric_limits<int>::max();
  // A new key must be added both to this list and to the reads below, or files using it are
  // refused. With several mistakes in a file, the order of the reads decides which is reported,
  // not their order in the text.
  bool ok = r.Known({"title", "laps", "width", "surface", "ground", "time", "centre", "start",
                     "sensorRows", "checkpoints", "pickups", "barrierHeight", "barrierDistance",
                     "scenery", "places", "seed"}) &&
            r.Text("title", &d->title) && r.Whole("laps", &d->laps, 0, limits::kMaxLaps) &&
            r.Number("width", &d->width, 0.0, limits::kMaxWidth) &&
            r.Text("surface", &d->surface) && r.Text("ground", &d->ground) &&
            r.Text("time", &time) && r.Points("centre", &d->centre) &&
            r.Number("start", &d->start, 0.0, 1.0, "\"start\" is a share of the lap, 0 to 1") &&
            r.Whole("sensorRows", &d->sensorRows, 0, limits::kMaxSensorRows) &&
            r.Whole("checkpoints", &d->checkpoints, 0, limits::kMaxCheckpoints) &&
            ReadSpots(doc, r, "pickups", limits::kMaxPickups, &d->pickups, false, error) &&
            r.Number("barrierHeight", &d->barrierHeight, 0.0, limits::kMaxBarrier) &&
            r.Number("barrierDistance", &d->barrierDistance, 0.0, limits::kMaxBarrier) &&
            ReadScenery(doc, r, &d->scenery, error) &&
            ReadSpots(doc, r, "places", limits::kMaxPlaces, &d->places, true, error) &&
            r.Whole("seed", &seed, kIntMin, kIntMax);
  if (!ok) return false;
  // The default "day" passes, so a refused value came from the file and Find("time") is not null.
  if (time != "day" && time != "night")
    return r.Fail(*r.Find("time"),
                  "track: \"time\" is day or night, not " + QuoteShort(json(time)));
  if (d->centre.size() < 3)
    return r.Fail(r.Find("centre") ? *r.Find("centre") : doc.root(),
                  "track: \"centre\" needs at least three points");
  // Number's range includes 0, so a zero width gets this far. The default is above 0, so the key
  // must be present here.
  if (d->width <= 0.0f) return r.Fail(*r.Find("width"), "track: \"width\" must be above 0");
  if (!CheckLap(r, *d)) return false;
  d->night = time == "night";
  // Negative seeds wrap round: -1 becomes 4294967295 with a 32-bit int, and different seeds stay
  // different.
  d->seed = static_cast<unsigned>(seed);
  return true;
}

}  // namespace

bool TrackData::Parse(const std::string& file, const std::string& text, TrackData* out,
                      std::string* error) {
  // A local string, because `error` may be null and because readers take any text already in it
  // for an earlier error.
  std::string why;
  TrackJson doc;
  TrackData d;
  if (!doc.Parse(text, &why) || !ReadTrack(doc, &d, &why)) {
    // A message that starts with a place joins on directly, as in "file:3:14: ...". One without,
    // such as that for a file over the size limit, gets a space after the colon.
    if (error)
      *error = file + ":" +
               (why.empty() || !std::isdigit(static_cast<unsigned char>(why[0])) ? " " : "") + why;
    return false;
  }
  *out = std::move(d);
  return true;
}

}  // namespace cw
