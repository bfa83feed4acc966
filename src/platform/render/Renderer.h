#pragma once

#include <memory>
#include <string>

#include "platform/render/Quality.h"
#include "platform/render/TextureBuilder.h"

namespace cw {

class Engine;

// Draws an engine's frame with OpenGL ES 3: every camera's view of the scene (meshes, lights,
// fog), then the widgets, then the immediate-mode GUI pass. Needs a current GL context for its
// whole life.
class Renderer {
 public:
  // nullptr, with the reason logged, when the context lacks what it needs.
  static std::unique_ptr<Renderer> Create(int width, int height, int quality);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Resize(int width, int height);  // drawable pixels
  void SetQuality(int level);
  const QualitySettings& quality() const;

  // The 3D views, by camera depth: first those into render textures, then the screen's.
  void RenderScene(Engine& engine);
  // Over them: widgets in scene order, then the last GUI pass exactly as recorded.
  void RenderOverlay(Engine& engine);
  // What has been drawn into the back buffer so far, top row first.
  bool ReadPixels(Bitmap& out);

  struct Stats {
    int cameras = 0;         // views drawn, into textures included
    int textureCameras = 0;  // of them, those drawn into a render texture
    int meshesDrawn = 0;
    int meshesCulled = 0;  // past the draw distance
    int overlayDraws = 0;
    // Decoration of the last frame, as the quality level let it be drawn.
    int blobShadows = 0;
    int flares = 0;
    int reflectionPasses = 0;
    bool graded = false;
  };
  const Stats& stats() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace cw
