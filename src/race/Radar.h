#pragma once

#include <string>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace cw {

class GameObject;

// Where on the screen the radar sits; `custom` is at mapCenterCustom.
enum class radarLocationValues {
  topLeft,
  topCenter,
  topRight,
  middleLeft,
  middleCenter,
  middleRight,
  bottomLeft,
  bottomCenter,
  bottomRight,
  custom
};

template <>
const std::vector<std::string>& EnumNames<radarLocationValues>::Get();

// The race HUD's radar, drawn with the immediate-mode GUI: a disc with a dot for every active
// car tagged enemyTag within its range, placed around the player's car as seen from above with
// the player's heading up. Its size is a share of the screen's width; its place is fixed when
// it starts.
class Radar : public Component {
 public:
  static constexpr float kBlipSize = 8.0f;  // pixels, whatever the screen
  static constexpr float kBlipRaise = 10.0f;

  Asset blip;
  Asset radarBG;
  GameObject* centerObject = nullptr;  // the player's car; looked up when the radar starts
  float mapScale = 0.3f;               // screen pixels per world unit
  int mapSizePercent = 15;             // of the screen's width
  std::string enemyTag = "Enemy";
  radarLocationValues radarLocation = radarLocationValues::bottomLeft;
  float mapWidth = 0.0f;  // pixels, computed
  float mapHeight = 0.0f;
  Vector2 mapCenterCustom{0.0f, 0.0f};
  float native_width = 1280.0f;  // design resolution; the drawing does not use it
  float native_height = 800.0f;

  void Start() override;
  void OnGUI() override;

  // Size and centre from the screen's size and radarLocation.
  void setMapLocation();
  // GUI pixels, origin top left.
  Vector2 mapCenter() const { return mapCenter_; }
  // Where the dot of a car at `enemy` goes (its top left corner), or false when it is out of
  // range or there is no centre object.
  bool BlipCorner(Vector3 enemy, Vector2* corner) const;

  static void Reflect(TypeBuilder<Radar>& t);

 private:
  void drawBlip(const GameObject& enemy, const Asset& texture);

  Vector2 mapCenter_{0.0f, 0.0f};
};

}  // namespace cw
