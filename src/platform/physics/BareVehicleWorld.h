#pragma once

#include <memory>

namespace cw {

// A yardstick for the physics step's own cost: Bullet alone, with no engine around it, stepping
// a flat ground and `cars` ray-cast vehicles shaped and tuned like the vehicle package's
// default car (one box chassis of 1200 kg, four wheels), each driven in a steady circle.
class BareVehicleWorld {
 public:
  explicit BareVehicleWorld(int cars);
  ~BareVehicleWorld();
  BareVehicleWorld(const BareVehicleWorld&) = delete;
  BareVehicleWorld& operator=(const BareVehicleWorld&) = delete;

  void Step(float seconds);
  // The cars' mean speed, km/h, to check that the yardstick really drives.
  float meanSpeed() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace cw
