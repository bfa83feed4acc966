#include "race/CopCar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "packages/vehicle/AIDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "platform/components/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

// A player further off the nose than this is left to the driver's own line round the track.
constexpr float kChaseCone = 50.0f;

}  // namespace

void CopCar::Reflect(TypeBuilder<CopCar>& t) {
  t.Field("wakeDistance", &CopCar::wakeDistance)
      .Field("closeIn", &CopCar::closeIn)
      .Field("speedShare", &CopCar::speedShare)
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
  player_ = gameObject()->engine()->FindWithTag("Player");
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
    player_ = gameObject()->engine()->FindWithTag("Player");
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
  StartFromNearestWaypoint();
  if (siren) siren->Play();
}

// The driver would otherwise head for the ring's first waypoint, back at the start line.
void CopCar::StartFromNearestWaypoint() {
  if (!driver_) return;
  if (driver_->waypoints.empty()) driver_->GetWaypoints();
  int n = static_cast<int>(driver_->waypoints.size());
  if (n == 0) return;
  Vector3 here = transform()->position();
  Vector3 nose = transform()->forward();
  int best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < n; ++i) {
    GameObject* waypoint = driver_->waypoints[static_cast<std::size_t>(i)];
    if (!waypoint) continue;
    Vector3 to = waypoint->transform().position() - here;
    float d = glm::length(to);
    // Ahead of the car, along the way it faces.
    if (glm::dot(to, nose) > 0.0f && d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  driver_->currentWaypoint = best;
}

// After the computer driver's step (it comes first on the car): close in on a player ahead.
void CopCar::FixedUpdate() {
  if (!chasing_ || !car_ || !player_) return;
  if (driver_ && driver_->recovering()) return;  // backing off a wall first
  const Transform& me = *transform();
  Vector3 local = me.InverseTransformDirection(player_->transform().position() - me.position());
  float distance = glm::length(Vector3(local.x, 0.0f, local.z));
  float angle = std::atan2(local.x, local.z) * math::kRad2Deg;
  if (distance > closeIn || std::abs(angle) > kChaseCone) return;
  car_->steerInput = std::clamp(angle * 1.4f / std::max(car_->steerLimit(), 1.0f), -1.0f, 1.0f);
  car_->gasInput = 1.0f;
  car_->brakeInput = 0.0f;
}

}  // namespace cw
