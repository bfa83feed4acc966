#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;
class Transform;

// Numbers one row of position sensors from the name of its object ("1", "2", ... in driving
// order) and hands the row to the tracker on the object above it.
class GetSensorData : public Component {
 public:
  std::vector<Transform*> childs;
  std::vector<GameObject*> ChildsGO;
  float Thisposition = 0.0f;
  float lastposition = 0.0f;
  float Nextposition = 0.0f;

  // A row is complete when it comes to life: the track builder attaches it with its sensors,
  // and a scene file has all its objects before the first Awake. That is when the track is
  // prepared, so the row numbers itself then.
  void Awake() override { GetData(); }
  void GetData();

  static void Reflect(TypeBuilder<GetSensorData>& t);
};

}  // namespace cw
