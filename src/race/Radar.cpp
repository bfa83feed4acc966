/*
 * Draws the radar disc and, over it, a dot for each tagged car in range. Start finds the player's
 * car and has setMapLocation work out the disc's size and centre; OnGUI then uses these stored
 * values, while the cars are looked up and placed afresh at each draw. BlipCorner does the
 * geometry without drawing, and drawBlip draws at the corner it gives.
 */
#include "race/Radar.h"

#include <cmath>

#include "packages/vehicle/SceneNames.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Gui.h"

namespace cw {

// In the order of the enumerators, so that a name's index is its enumerator's value, 0 for topLeft
// to 9 for custom.
template <>
const std::vector<std::string>& EnumNames<radarLocationValues>::Get() {
  static const std::vector<std::string> names = {
      "topLeft",     "topCenter",  "topRight",     "middleLeft",  "middleCenter",
      "middleRight", "bottomLeft", "bottomCenter", "bottomRight", "custom"};
  return names;
}

void Radar::Reflect(TypeBuilder<Radar>& t) {
  t.Field("blip", &Radar::blip)
      .Field("radarBG", &Radar::radarBG)
      .Field("centerObject", &Radar::centerObject)
      .Field("mapScale", &Radar::mapScale)
      .Field("mapSizePercent", &Radar::mapSizePercent)
      .Field("enemyTag", &Radar::enemyTag)
      .Field("radarLocation", &Radar::radarLocation)
      .Field("mapWidth", &Radar::mapWidth)
      .Field("mapHeight", &Radar::mapHeight)
      .Field("mapCenterCustom", &Radar::mapCenterCustom)
      .Field("native_width", &Radar::native_width)
      .Field("native_height", &Radar::native_height)
      .Field("mapCenter", &Radar::mapCenter_)
      .Method("setMapLocation", &Radar::setMapLocation);
}

// Replaces whatever centerObject was set to. With no player found the disc is still drawn, but
// without dots, as BlipCorner then refuses each car.
void Radar::Start() {
  centerObject = GameObject::FindWithTag(kPlayerTag);
  if (!centerObject) Log::Error("Radar on " + gameObject()->path() + ": no object tagged Player");
  setMapLocation();
}

// On a 1366 x 768 screen at 15 % the side is 204.9 + 20 = 224.9 pixels, and bottomLeft puts the
// centre at (112.45, 655.55), so the disc touches both edges. A later change of screen size or
// radarLocation shows only after another call.
void Radar::setMapLocation() {
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  int w = engine->screenWidth();
  int h = engine->screenHeight();
  // The share is taken of the integer product (a 1366-pixel screen's 15 % is 204.9 pixels);
  // the halves of the screen are integer halves.
  float size = static_cast<float>(w * mapSizePercent) / 100.0f + 20.0f;
  mapWidth = size;
  mapHeight = size;
  float half = size * 0.5f;
  float left = half, middleX = static_cast<float>(w / 2), right = static_cast<float>(w) - half;
  float top = half, middleY = static_cast<float>(h / 2), bottom = static_cast<float>(h) - half;
  switch (radarLocation) {
    case radarLocationValues::topLeft:
      mapCenter_ = {left, top};
      break;
    case radarLocationValues::topCenter:
      mapCenter_ = {middleX, top};
      break;
    case radarLocationValues::topRight:
      mapCenter_ = {right, top};
      break;
    case radarLocationValues::middleLeft:
      mapCenter_ = {left, middleY};
      break;
    case radarLocationValues::middleCenter:
      mapCenter_ = {middleX, middleY};
      break;
    case radarLocationValues::middleRight:
      mapCenter_ = {right, middleY};
      break;
    case radarLocationValues::bottomLeft:
      mapCenter_ = {left, bottom};
      break;
    case radarLocationValues::bottomCenter:
      mapCenter_ = {middleX, bottom};
      break;
    case radarLocationValues::bottomRight:
      mapCenter_ = {right, bottom};
      break;
    case radarLocationValues::custom:
      mapCenter_ = mapCenterCustom;
      break;
  }
}

void Radar::OnGUI() {
  Gui& gui = Gui::Current();
  gui.DrawTexture({mapCenter_.x - mapWidth / 2, mapCenter_.y - mapHeight / 2, mapWidth, mapHeight},
                  radarBG);
  Engine* engine = gameObject()->engine();
  if (!engine) return;
  for (GameObject* enemy : engine->FindAllWithTag(enemyTag)) drawBlip(*enemy, blip);
}

bool Radar::BlipCorner(Vector3 e, Vector2* corner) const {
  if (!centerObject) return false;
  const Transform& centre = centerObject->transform();
  Vector3 c = centre.position();
  float dx = c.x - e.x;
  float dz = c.z - e.z;
  float dist = glm::distance(c, e);
  // The limit is the disc's radius in world units: 112.45 pixels at scale 0.3 reach 374.8 units.
  // Height counts too, as dist is measured in three dimensions.
  if (dist > mapWidth * 0.5f / mapScale) return false;
  // Turned by the player's heading, so that what is ahead of the car is up on the disc.
  float angle = std::atan2(dx, dz) * 57.29578f - 270.0f - centre.eulerAngles().y;
  angle *= 0.017453292f;
  // With the player heading along +z, a car 10 units ahead has dx 0 and dz -10: 180 - 270 = -90
  // degrees, so bx is 0 and by is -10, which is up, as GUI y grows downward. A car 10 units along
  // +x gives -90 - 270 = -360 degrees and lands to the right.
  float bx = dist * std::cos(angle);
  float by = dist * std::sin(angle);
  *corner = {mapScale * bx + mapCenter_.x, mapScale * by + mapCenter_.y - kBlipRaise};
  return true;
}

void Radar::drawBlip(const GameObject& enemy, const Asset& texture) {
  Vector2 corner;
  if (!BlipCorner(enemy.transform().position(), &corner)) return;
  Gui::Current().DrawTexture({corner.x, corner.y, kBlipSize, kBlipSize}, texture);
}

}  // namespace cw
