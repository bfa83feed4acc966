#pragma once

#include <cstddef>

// The bounds every reader of the game's JSON files keeps (scenes, prefabs, tracks), so that a
// broken or hostile file is refused in milliseconds with an error naming the limit, instead of
// exhausting the stack, the memory or the player's patience. Each is far above what a person or
// the game's own tools write; docs/content.md lists them for content authors.
namespace cw::limits {

// Bytes in one file; a larger one is refused before it is parsed.
inline constexpr std::size_t kFileBytes = 16u * 1024u * 1024u;
// Arrays and objects inside one another in one file. An object of a scene sits two levels
// below its parent (the object, its "children" array), so this also bounds how deep a file's
// own hierarchy can go.
inline constexpr int kJsonDepth = 128;
// Objects below one another in a built scene, prefab contents included.
inline constexpr int kObjectDepth = 128;
// Prefabs instanced inside one another.
inline constexpr int kPrefabDepth = 16;
// Objects in one build, counting every object that prefab instances bring (and so also the
// children of any one object).
inline constexpr std::size_t kObjectsPerScene = 20000;
// Components of one object. High, because generated collision (a wall of boxes) may sit on
// one object; the scene as a whole is held to kComponentsPerScene.
inline constexpr std::size_t kComponentsPerObject = 20000;
inline constexpr std::size_t kComponentsPerScene = 100000;
// Items of one list value (a field's array, a track's centre line).
inline constexpr std::size_t kListLength = 65536;
// Bytes of one string value or key.
inline constexpr std::size_t kStringBytes = 64u * 1024u;
// How much of a refused value an error line quotes.
inline constexpr std::size_t kQuotedChars = 60;

}  // namespace cw::limits
