#pragma once

namespace cw {

// What a scene must call things for the vehicle package to find them: the player's car is
// tagged kPlayerTag (the chase camera follows it when given no target), and the computer driver
// follows the waypoints below the object named kWaypointContainer, which the track package's
// builder makes. One declaration, so the packages and the game cannot drift apart.
inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kWaypointContainer = "WayPoint Container";

}  // namespace cw
