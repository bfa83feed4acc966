/*
 * Builds a Bullet world of one flat ground box and a grid of identical raycast cars, and drives
 * them. The constructor makes the objects and hands them to Parts, Step gives every car the same
 * throttle and steering and advances the world, and meanSpeed reads the chassis bodies. Bullet
 * keeps bare pointers to what Parts owns, so the order of its members and its teardown matter.
 */
#include "platform/physics/BareVehicleWorld.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace cw {

struct BareVehicleWorld::Parts {
  // Members are destroyed in reverse order: vehicles before the raycasters and bodies they use,
  // bodies before their shapes, and the world before its solver, broadphase and dispatcher.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape groundShape{btVector3(500, 0.5f, 500)};
  std::unique_ptr<btRigidBody> ground;
  btBoxShape chassisBox{btVector3(0.9f, 0.3f, 2.1f)};
  std::vector<std::unique_ptr<btCompoundShape>> chassisShapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btDefaultVehicleRaycaster>> raycasters;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

  // The bodies and vehicles are destroyed before the world, so they are taken out first; otherwise
  // its own destructor would walk dangling pointers.
  ~Parts() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    if (ground) world.removeRigidBody(ground.get());
  }
};

BareVehicleWorld::BareVehicleWorld(int cars) : parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.world.setGravity(btVector3(0, -9.81f, 0));
  // Mass 0 makes the body static.
  btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &p.groundShape);
  p.ground = std::make_unique<btRigidBody>(groundInfo);
  // The box is 0.5 half high, so this puts its top at y = 0.
  p.ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  p.world.addRigidBody(p.ground.get());
  for (int i = 0; i < cars; ++i) {
    // The chassis box sits 0.4 above the centre of mass, as on the package's default car.
    auto shape = std::make_unique<btCompoundShape>();
    shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0)),
                         &p.chassisBox);
    btVector3 inertia;
    shape->calculateLocalInertia(1200, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, shape.get(), inertia);
    auto body = std::make_unique<btRigidBody>(info);
    // Rows of six, 40 m apart: i = 7 is column 1, row 1, at x = -60, z = -60.
    float x = static_cast<float>(i % 6) * 40.0f - 100.0f;
    float z = static_cast<float>(i / 6) * 40.0f - 100.0f;
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, 0.25f, z)));
    // A chassis that came to rest would otherwise fall asleep and stop answering its wheels.
    body->setActivationState(DISABLE_DEACTIVATION);
    p.world.addRigidBody(body.get());
    auto raycaster = std::make_unique<btDefaultVehicleRaycaster>(&p.world);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 30;
    tuning.m_suspensionCompression = 2.4f;
    tuning.m_suspensionDamping = 3.8f;
    tuning.m_maxSuspensionTravelCm = 30;
    tuning.m_frictionSlip = 1.6f;
    tuning.m_maxSuspensionForce = 60000;
    auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
    // Right is x, up is y and forward is z, which is why wheels with positive wz are the front
    // ones.
    vehicle->setCoordinateSystem(0, 1, 2);
    for (float wx : {-0.8f, 0.8f}) {
      for (float wz : {1.35f, -1.35f}) {
        btWheelInfo& w = vehicle->addWheel(btVector3(wx, 0.29f, wz), btVector3(0, -1, 0),
                                           btVector3(-1, 0, 0), 0.2f, 0.34f, tuning, wz > 0);
        w.m_rollInfluence = 0.1f;
      }
    }
    p.world.addAction(vehicle.get());
    // Moving the owners leaves the objects where they are, so the pointers Bullet took above stay
    // valid.
    p.chassisShapes.push_back(std::move(shape));
    p.bodies.push_back(std::move(body));
    p.raycasters.push_back(std::move(raycaster));
    p.vehicles.push_back(std::move(vehicle));
  }
}

BareVehicleWorld::~BareVehicleWorld() = default;

void BareVehicleWorld::Step(float seconds) {
  for (auto& v : parts_->vehicles) {
    for (int w = 0; w < v->getNumWheels(); ++w) {
      // Rear wheels drive and front wheels steer, told apart by the flag set in addWheel and not
      // by index.
      bool front = v->getWheelInfo(w).m_bIsFrontWheel;
      v->applyEngineForce(front ? 0.0f : 1200.0f, w);
      v->setSteeringValue(front ? 0.15f : 0.0f, w);
    }
  }
  // With 0 substeps Bullet makes one step of exactly the given length, with no time carried over.
  parts_->world.stepSimulation(seconds, 0, seconds);
}

float BareVehicleWorld::meanSpeed() const {
  // Without cars the division below would be by zero.
  if (parts_->vehicles.empty()) return 0.0f;
  float sum = 0.0f;
  // Metres per second to km/h: 10 becomes 36. Vertical motion counts too.
  for (const auto& b : parts_->bodies) sum += b->getLinearVelocity().length() * 3.6f;
  return sum / static_cast<float>(parts_->bodies.size());
}

}  // namespace cw
