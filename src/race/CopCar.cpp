#include "race/CopCar.h"

#include <algorithm>
#include <cmath>

#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/SceneNames.h"
#include "packages/vehicle/VehicleController.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

// A player further off the nose than this is left to the driver's own line round the track.
constexpr float kChaseCone = 50.0f;
// Closing in: metres a second faster than the player for each metre the spot beside them lies
// ahead, up to kCatchUp; a patrol that overshot drops back at most kDropBack faster.
constexpr float kCloseRate = 0.8f;
constexpr float kCatchUp = 14.0f;
constexpr float kDropBack = 4.0f;

}  // namespace

void CopCar::Reflect(TypeBuilder<CopCar>& t) {
  t.Field("wakeDistance", &CopCar::wakeDistance)
      .Field("closeIn", &CopCar::closeIn)
      .Field("speedShare", &CopCar::speedShare)
      .Field("besideGap", &CopCar::besideGap)
      .Field("parked", &CopCar::parked)
      .Field("flashers", &CopCar::flashers)
      .Field("flashRate", &CopCar::flashRate)
      .Field("siren", &CopCar::siren);
}

void CopCar::Start() {
  car_ = GetComponent<VehicleController>();
  driver_ = GetComponent<AIDriver>();
  if (!car_) {
    ReportMissing(*this, "vehicle controller to chase with");
    return;
  }
  // Held at the roadside until the chase begins.
  car_->canControl = false;
  player_ = gameObject()->engine()->FindWithTag(kPlayerTag);
  Flash();
}

int CopCar::LitAt(double time) const {
  if (flashers.empty()) return -1;
  auto changes = static_cast<long long>(std::floor(time * std::max(flashRate, 0.0f)));
  return static_cast<int>(changes % static_cast<long long>(flashers.size()));
}

void CopCar::Flash() {
  int lit = LitAt(gameObject()->engine()->time());
  for (std::size_t i = 0; i < flashers.size(); ++i)
    if (flashers[i]) flashers[i]->SetActive(static_cast<int>(i) == lit);
}

void CopCar::Update() {
  Flash();
  if (chasing_ || parked || !car_) return;
  if (!player_ || player_->isDestroyed() || !player_->activeInHierarchy())
    player_ = gameObject()->engine()->FindWithTag(kPlayerTag);
  if (PlayerInReach()) Wake();
}

// Only once the race hands out control: the intro flight passes the cars by.
bool CopCar::PlayerInReach() const {
  if (!player_) return false;
  auto* playerCar = player_->GetComponent<VehicleController>();
  if (!playerCar || !playerCar->canControl) return false;
  Vector3 apart = player_->transform().position() - transform()->position();
  return glm::length(apart) < wakeDistance;
}

void CopCar::Wake() {
  chasing_ = true;
  car_->canControl = true;
  if (auto* playerCar = player_->GetComponent<VehicleController>())
    car_->maxspeed = playerCar->maxspeed * speedShare;
  // The driver would otherwise head for the ring's first waypoint, back at the start line.
  if (driver_) driver_->Rejoin();
  if (siren) siren->Play();
}

// Where a patrol rides when it has caught up: level with the player's car, one car's width and
// a little to the side it is already on.
// The side is chosen once as it closes in and kept, so that a patrol right behind the player
// does not waver between the two and stay on the bumper.
Vector3 CopCar::PaceSpot() {
  const Transform& player = player_->transform();
  Vector3 right = player.right();
  right.y = 0.0f;
  if (side_ == 0.0f)
    side_ = glm::dot(transform()->position() - player.position(), right) < 0.0f ? -1.0f : 1.0f;
  return player.position() + right * (side_ * besideGap);
}

// After the computer driver's step (it comes first on the car): within `closeIn` metres of the
// player, close in on the spot beside them and hold it, faster the further behind.
void CopCar::FixedUpdate() {
  if (!chasing_ || !car_ || !player_) return;
  if (driver_ && driver_->recovering()) return;  // backing off a wall first
  const Transform& me = *transform();
  Vector3 local = me.InverseTransformDirection(PaceSpot() - me.position());
  float distance = glm::length(Vector3(local.x, 0.0f, local.z));
  float angle = std::atan2(local.x, local.z) * math::kRad2Deg;
  if (distance > closeIn) {
    side_ = 0.0f;
    return;
  }
  // A spot well off the nose (the patrol drew level or ahead) leaves the steering to the
  // driver's line; the pace still drops back to the player's.
  if (std::abs(angle) <= kChaseCone)
    car_->steerInput = std::clamp(angle * 1.4f / std::max(car_->steerLimit(), 1.0f), -1.0f, 1.0f);
  auto* playerCar = player_->GetComponent<VehicleController>();
  float theirs = playerCar ? playerCar->forwardSpeed() : 0.0f;
  float wanted = theirs + std::clamp(local.z * kCloseRate, -kDropBack, kCatchUp);
  float mine = car_->forwardSpeed();
  car_->handbrakeInput = 0.0f;
  if (mine < wanted) {
    car_->gasInput = std::clamp((wanted - mine) / 3.0f, 0.2f, 1.0f);
    car_->brakeInput = 0.0f;
  } else {
    car_->gasInput = 0.0f;
    car_->brakeInput = std::clamp((mine - wanted) / 6.0f, 0.0f, 1.0f);
  }
}

}  // namespace cw
