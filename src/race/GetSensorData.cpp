/*
 * Gives a row of position sensors its place on the track. GetData rebuilds the child lists, reads
 * the row's number from its object's name, writes that number and its two neighbours into the
 * sensors, and only then registers them with the tracker on the parent. A row whose name is not a
 * number registers nothing.
 */
#include "race/GetSensorData.h"

#include <charconv>
#include <string>

#include "packages/racepos/PositionSensor.h"
#include "packages/racepos/RaceTracker.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

// The whole name as a decimal number, or false.
bool ReadNumber(const std::string& text, float* value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, *value);
  // The number must use up the whole text: "7" passes, while "7a", " 7" and "" fail. After "7a"
  // value already holds 7, so use it only on true.
  return error == std::errc() && stop == end && !text.empty();
}

}  // namespace

void GetSensorData::Reflect(TypeBuilder<GetSensorData>& t) {
  t.Field("ChildsGO", &GetSensorData::ChildsGO)
      .Field("Thisposition", &GetSensorData::Thisposition)
      .Field("lastposition", &GetSensorData::lastposition)
      .Field("Nextposition", &GetSensorData::Nextposition)
      .Method("GetData", &GetSensorData::GetData);
}

void GetSensorData::GetData() {
  GameObject* group = gameObject();
  // Emptied first, so that a repeated call does not list the children twice.
  childs.clear();
  ChildsGO.clear();
  for (const auto& child : group->children()) {
    childs.push_back(&child->transform());
    ChildsGO.push_back(child.get());
  }
  float number = 0.0f;
  if (!ReadNumber(group->name(), &number)) {
    Log::Error("GetSensorData: the sensor row " + group->path() +
               " is not named by its number in driving order");
    return;
  }
  for (GameObject* child : ChildsGO) {
    auto* sensor = child->GetComponent<PositionSensor>();
    if (!sensor) {
      Log::Error("GetSensorData: " + child->path() + " carries no PositionSensor");
      continue;
    }
    sensor->thisPosition = number;
    // Row "5" gets 4 and 6 as neighbours. Nothing wraps round: row "1" gets 0.
    sensor->lastPosition = number - 1.0f;
    sensor->nextPosition = number + 1.0f;
    Thisposition = sensor->thisPosition;
    lastposition = sensor->lastPosition;
    Nextposition = sensor->nextPosition;
  }
  RaceTracker* tracker = group->parent() ? group->parent()->GetComponent<RaceTracker>() : nullptr;
  if (!tracker) {
    Log::Error("GetSensorData: the sensor row " + group->path() +
               " is not under an object with a RaceTracker");
    return;
  }
  // A second pass, so the tracker receives only sensors that are already numbered.
  for (GameObject* child : ChildsGO)
    if (auto* sensor = child->GetComponent<PositionSensor>()) tracker->AddSensor(sensor);
}

}  // namespace cw
