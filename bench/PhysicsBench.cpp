#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehiclePackage.h"
#include "packages/vehicle/VehicleWheel.h"
#include "platform/components/BoxCollider.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BareVehicleWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace cw;

// The vehicle package's default car, as a track prefab lays it out.
void AddCar(Engine& engine, int index) {
  auto car = std::make_unique<GameObject>("Car" + std::to_string(index));
  float x = static_cast<float>(index % 6) * 40.0f - 100.0f;
  float z = static_cast<float>(index / 6) * 40.0f - 100.0f;
  car->transform().localPosition = {x, 0.0f, z};
  auto* body = car->AddComponent<Rigidbody>();
  body->mass = 1200.0f;
  body->centerOfMass = {0.0f, 0.25f, 0.0f};
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.8f, 0.6f, 4.2f};
  box->center = {0.0f, 0.65f, 0.0f};
  auto* controller = car->AddComponent<VehicleController>();
  controller->playerInput = false;
  controller->maxspeed = 60.0f;
  controller->gasInput = 0.5f;
  controller->steerInput = 0.4f;  // a steady circle, so every car stays on the ground
  for (float wx : {-0.8f, 0.8f}) {
    for (float wz : {1.35f, -1.35f}) {
      auto wheel = std::make_unique<GameObject>("Wheel");
      wheel->transform().localPosition = {wx, 0.34f, wz};
      auto* w = wheel->AddComponent<VehicleWheel>();
      w->steer = wz > 0.0f;
      w->drive = wz < 0.0f;
      car->AddChild(std::move(wheel));
    }
  }
  engine.AddRoot(std::move(car));
}

// One frame of exactly one fixed step through the engine: the cars' FixedUpdate, the physics
// step with its syncing and callbacks, and their Update placing the wheels.
void BM_EngineStepWithCars(benchmark::State& state) {
  RegisterEngineComponents();
  RegisterVehiclePackage();
  Engine::Options options;
  options.frameTime = 0.02;
  Engine engine(options);
  PhysicsWorld::Install(engine);
  auto ground = std::make_unique<GameObject>("Ground");
  ground->transform().localPosition = {0.0f, -0.5f, 0.0f};
  ground->AddComponent<BoxCollider>()->size = {1000.0f, 1.0f, 1000.0f};
  engine.AddRoot(std::move(ground));
  int cars = static_cast<int>(state.range(0));
  for (int i = 0; i < cars; ++i) AddCar(engine, i);
  engine.RunFor(2.0);  // settled and under way
  for (auto _ : state) engine.Frame();
  auto* first = engine.Find("Car0")->GetComponent<VehicleController>();
  if (first->speed() < 10.0f) state.SkipWithError("the cars are not driving");
}
BENCHMARK(BM_EngineStepWithCars)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// The same ground and cars in Bullet alone, one step of 0.02 s per iteration.
void BM_BareBulletStepWithCars(benchmark::State& state) {
  BareVehicleWorld world(static_cast<int>(state.range(0)));
  for (int i = 0; i < 100; ++i) world.Step(0.02f);
  for (auto _ : state) world.Step(0.02f);
  if (world.meanSpeed() < 10.0f) state.SkipWithError("the cars are not driving");
}
BENCHMARK(BM_BareBulletStepWithCars)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
