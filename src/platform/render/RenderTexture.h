#pragma once

#include <string>

namespace cw {

// A picture that a camera draws into and a widget or a material shows:
// "rendertexture/<name>?size=N" (square) or "?width=W&height=H". The name alone identifies
// it, so a camera and an Image may write the parameters or leave them out; the size is the
// camera's where a camera draws into it.
struct RenderTextureSpec {
  std::string key;  // "rendertexture/<name>"
  int width = 256;
  int height = 256;

  static constexpr int kDefaultSize = 256;
  static constexpr int kMaxSize = 2048;

  static bool Names(const std::string& assetId);
  // Sizes out of 1..kMaxSize are clamped; a bad value keeps the default.
  static RenderTextureSpec Parse(const std::string& assetId);
};

}  // namespace cw
