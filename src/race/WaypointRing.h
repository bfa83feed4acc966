#pragma once

#include <vector>

#include "packages/vehicle/SceneNames.h"

namespace cw {

class GameObject;
class Transform;

// What the two recovery components (the player's CarResetAndWrongWay and the rival's
// AiCarReset) share: the ring of waypoints laid along the racing line, every object below
// "WayPoint Container" in hierarchy order, each facing the racing direction.
namespace waypoint_ring {

inline constexpr const char* kContainerName = kWaypointContainer;

// Every object below the container at any depth (the container left out), parents before
// their children, siblings in order.
std::vector<GameObject*> Below(const GameObject& container);

// Where a car stands on the ring, the fields both components keep under the same names.
struct Progress {
  int& currentWaypoint;   // the waypoint the car is heading for
  GameObject*& wayPoint;  // the reset target
  int& myWayPoint;        // waypoints reached since the start, never wrapped
};

// One frame of tracking: the reset target becomes the waypoint just behind the one ahead
// (waypoint 0 itself while heading for 0: there is no wrap to the last one), then, when the
// car is closer than `reach` to the one ahead (in its own frame, at its own height), the car
// heads for the next, wrapping at the end of the ring. Returns that distance; a ring without
// waypoints, or a missing one, leaves everything as it was and returns -1.
float Navigate(const Transform& car, const std::vector<GameObject*>& ring, float reach,
               Progress progress);

// The unsigned angle between the reset target's forward and the car's, in whole degrees
// (truncated); 0 when either has no direction.
int AngleTo(const Transform& car, const GameObject* wayPoint);

}  // namespace waypoint_ring
}  // namespace cw
