#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/IconShape.h"

namespace cw {

// RGBA8 pixels, row 0 at the top of the picture (as a screenshot or a PNG stores them).
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  Color At(int x, int y) const;
  void Set(int x, int y, Color c);
};

// A texture made in code, with how it wants to be drawn.
struct TextureData {
  Bitmap image;
  // Pixels of each edge that keep their size when a 2D draw stretches the texture (rounded
  // panels keep round corners at any size); 0: stretch it all.
  int border = 0;
  bool smooth = true;  // false: nearest filtering, for crisp checkers
  bool repeat = false;
};

// The texture of an asset name: colour names ("texture/black"), "texture/solid?color=",
// "texture/gradient", "texture/checker", "texture/noise", "texture/panel", "texture/circle",
// "texture/ring" and "texture/icon/<shape>" (see docs/engine-reference.md for the parameters).
// Unknown names give white, so that a tint still shows, and `known` false.
TextureData BuildTexture(const std::string& assetId, bool* known = nullptr);

}  // namespace cw
