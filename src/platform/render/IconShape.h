#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace cw {

// An icon is a signed distance in a square of [-1, 1] with +y up: negative inside, positive
// outside; "texture/icon/<name>" rasterises it at any size and colour, anti-aliased.
using IconShape = std::function<float(Vector2)>;

// Distances to the common figures, to build icons from.
float SdBox(Vector2 p, Vector2 half);
float SdRoundBox(Vector2 p, Vector2 half, float r);
float SdSegment(Vector2 p, Vector2 a, Vector2 b, float thickness);
// Exact distance to a closed polygon, convex or not.
float SdPolygon(Vector2 p, const std::vector<Vector2>& v);

// Adds a shape under a name of its own, for the layers above the engine to register their
// icons at start-up, before any scene is built. False (and nothing changes) when the name is
// taken or the shape is empty.
bool AddIconShape(const std::string& name, IconShape shape);

// The shapes "texture/icon/<shape>" knows: the engine's, then those added.
std::vector<std::string> IconShapes();

}  // namespace cw
