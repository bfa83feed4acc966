/*
 * Builds the ground and a drivable car in code, so that physics tests need no scene file. Each
 * function returns a detached object that the caller owns and has to place in a world itself.
 */
#pragma once

#include <memory>
#include <string>

#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleWheel.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cw::testcar {

// A flat slab whose top face is y = 0.
inline std::unique_ptr<GameObject> Ground(float size = 600.0f) {
  auto ground = std::make_unique<GameObject>("Ground");
  // The slab is 1 thick, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0.
  ground->transform().localPosition = {0.0f, -0.5f, 0.0f};
  auto* box = ground->AddComponent<BoxCollider>();
  box->size = {size, 1.0f, size};
  return ground;
}

// A four-wheeled car standing on y = 0 at `position`, looking along +z, front wheels steering,
// rear wheels driven. `Controller` is VehicleController or a subclass.
template <class Controller = VehicleController>
std::unique_ptr<GameObject> Car(const std::string& name, Vector3 position, float maxspeed,
                                Controller** controller = nullptr) {
  auto car = std::make_unique<GameObject>(name);
  car->transform().localPosition = position;
  auto* body = car->AddComponent<Rigidbody>();
  body->mass = 1200.0f;
  // Lies below the box's underside (0.65 - 0.3 = 0.35), which helps the car resist rolling over.
  body->centerOfMass = {0.0f, 0.25f, 0.0f};
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.8f, 0.6f, 4.2f};
  box->center = {0.0f, 0.65f, 0.0f};
  auto* c = car->AddComponent<Controller>();
  c->maxspeed = maxspeed;
  c->playerInput = false;
  // The caller gets a borrowed pointer; the car still owns the controller, so it must not be used
  // after the car is gone.
  if (controller) *controller = c;
  struct Spot {
    const char* name;
    float x, z;
    bool front;
  };
  for (Spot s : {Spot{"FL", -0.8f, 1.35f, true}, Spot{"FR", 0.8f, 1.35f, true},
                 Spot{"RL", -0.8f, -1.35f, false}, Spot{"RR", 0.8f, -1.35f, false}}) {
    std::unique_ptr<GameObject> wheel = std::make_unique<GameObject>(s.name);
    wheel->transform().localPosition = {s.x, 0.34f, s.z};
    VehicleWheel* w = wheel->AddComponent<VehicleWheel>();
    // One flag sets both roles, so no wheel both steers and drives.
    w->steer = s.front;
    w->drive = !s.front;
    car->AddChild(std::move(wheel));
  }
  return car;
}

}  // namespace cw::testcar
