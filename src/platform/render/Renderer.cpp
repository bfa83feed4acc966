/*
 * Owns the life of the struct that holds the renderer's GL objects and fonts, and forwards the
 * public calls to it. Create hands out a renderer only when Init succeeded; later sizes and
 * quality levels are written into the same struct, which the drawing calls then read.
 */
#include "platform/render/RendererImpl.h"

namespace cw {

// Also runs on a half-built Impl when Init fails in Create, so handles may still be 0. The GL
// context must be current here, and fonts are closed before TTF_Quit, while SDL_ttf is still
// running.
Renderer::Impl::~Impl() {
  for (auto& [id, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
  for (auto& [key, t] : texts) glDeleteTextures(1, &t.texture.id);
  for (auto& [key, t] : renderTargets) ReleaseRenderTarget(t);
  ReleaseTargets();
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  if (shadowMap) glDeleteTextures(1, &shadowMap);
  if (quadVao) glDeleteVertexArrays(1, &quadVao);
  if (quadVbo) glDeleteBuffers(1, &quadVbo);
  if (litProgram) glDeleteProgram(litProgram);
  if (shadowProgram) glDeleteProgram(shadowProgram);
  if (overlayProgram) glDeleteProgram(overlayProgram);
  if (gradeProgram) glDeleteProgram(gradeProgram);
  for (auto& [size, font] : fonts) TTF_CloseFont(font);
  if (ttfStarted) TTF_Quit();
}

void Renderer::Impl::WarnOnce(const std::string& what) {
  if (warned.insert(what).second) Log::Warning(what);
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(int width, int height, int quality) {
  auto impl = std::make_unique<Impl>();
  impl->width = std::max(width, 1);
  impl->height = std::max(height, 1);
  impl->quality = QualityFor(quality);
  if (!impl->Init()) return nullptr;
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::Resize(int width, int height) {
  // A zero or negative size keeps the last usable one.
  if (width <= 0 || height <= 0) return;
  impl_->width = width;
  impl_->height = height;
}

void Renderer::SetQuality(int level) {
  impl_->quality = QualityFor(level);
  impl_->EnsureTargets();
}

const QualitySettings& Renderer::quality() const {
  return impl_->quality;
}

void Renderer::RenderScene(Engine& engine) {
  impl_->RenderScene(engine);
}

void Renderer::RenderOverlay(Engine& engine) {
  impl_->RenderOverlay(engine);
}

bool Renderer::ReadPixels(Bitmap& out) {
  return impl_->ReadPixels(out);
}

const Renderer::Stats& Renderer::stats() const {
  return impl_->stats;
}

}  // namespace cw
