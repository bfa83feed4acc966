#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/Asset.h"
#include "platform/base/Math.h"

namespace cw {

class GameObject;
class MeshRenderer;

// Small pieces the garage's components share: switching a list of models so that one shows,
// reading a stored index safely, and painting renderers from a palette.
namespace showcase {

// Every entry of `objects` off, in order (null entries are skipped).
void HideAll(const std::vector<GameObject*>& objects);
// Every entry off, then `index` on; an index outside the list shows none.
void ShowOnly(const std::vector<GameObject*>& objects, int index);
// Whether `index` names an entry of a list of `size`.
inline bool InRange(int index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

// The last entry of `specs` that is active (normally the one car panel shown); `previous`
// when none is.
GameObject* LastActive(const std::vector<GameObject*>& specs, GameObject* previous);

// `base` with its colour parameter replaced by `color`: "material/standard?color=1,0,0&gloss=0.8"
// painted blue keeps its gloss. A material with no parameters gets one.
Asset Painted(const Asset& base, Color color);
// The colour a material names in its parameters, white when it names none.
Color ColorOf(const Asset& material);
// Gives each renderer `material` as its first material (the others stay).
void Dress(const std::vector<MeshRenderer*>& renderers, const Asset& material);

}  // namespace showcase
}  // namespace cw
