/*
 * Adds the effects around the plain 3D views: a mirrored picture for wet ground, lens flares and
 * the final colour grade. The mirror is drawn first and leaves its picture in `pass` for the view
 * that follows. Flares work in two halves: the 3D side picks the visible lights into `flares`, and
 * the overlay later projects them with the saved main view and draws them as quads. Grade copies
 * the resolved picture to the window, so it must come before the overlay.
 */
#include "platform/render/RendererImpl.h"

namespace cw {

const Camera* Renderer::Impl::MirroredCamera(const SceneLists& lists,
                                             const std::vector<const Camera*>& onScreen) {
  if (!lists.reflection || !quality.reflections) return nullptr;
  const Camera* main = Camera::main();
  // Without a main camera, or with one that is not on screen, there is no view to mirror and the
  // result is nullptr.
  return std::find(onScreen.begin(), onScreen.end(), main) != onScreen.end() ? main : nullptr;
}

void Renderer::Impl::DrawReflection(const Camera& cam, const SceneLists& lists, int tw, int th,
                                    bool shadows, const Matrix4& shadowMatrix) {
  const PlanarReflection& mirror = *lists.reflection;
  float share = std::clamp(mirror.resolution, 0.1f, 1.0f);
  RenderTextureSpec spec;
  // This key lies outside the "rendertexture/" names, so it cannot collide with a scene's own
  // picture. A 1280x720 view at resolution 0.5 gets a 640x360 target.
  spec.key = "(mirror)";
  spec.width = std::max(1, static_cast<int>(std::lround(tw * share)));
  spec.height = std::max(1, static_cast<int>(std::lround(th * share)));
  RenderTarget& t = RenderTargetSized(spec);
  if (!t.complete) return;
  pass = Pass{};
  pass.mirror = true;
  pass.planeY = mirror.height;
  // Marks the target as being written, so that nothing drawn in this pass samples it too.
  drawingInto = &t.texture;
  Stats kept = stats;
  DrawCamera(cam, lists, t.fbo, t.texture.width, t.texture.height, shadows, shadowMatrix);
  // The mirrored view counts as decoration, not as another camera.
  stats.cameras = kept.cameras;
  ++stats.reflectionPasses;
  drawingInto = nullptr;
  // The mirror flag is dropped and the finished picture handed on, so the next straight view can
  // show it. That view must be drawn before `pass` is reset again.
  pass = Pass{};
  pass.reflection = &t.texture;
  pass.reflectivity = std::clamp(mirror.reflectivity, 0.0f, 1.0f);
  pass.planeY = mirror.height;
}

void Renderer::Impl::CollectFlares(Engine& engine, const SceneLists& lists) {
  // Cleared before the early return, so a frame without flares does not repeat the last one's.
  flares.clear();
  flareLook = lists.flares;
  if (!flareLook || !quality.lensFlares || !mainSeen) return;
  const PhysicsWorld* world = PhysicsWorld::Of(&engine);
  std::vector<std::pair<float, Flare>> near;
  for (const Light* l : lists.lights) {
    if (l->intensity <= 0) continue;
    Flare f;
    f.light = l->color;
    if (l->type == LightType::Directional) {
      if (!flareLook->sun) continue;
      // A directional light has no place of its own, so it is put 1000 units from the eye, against
      // its direction.
      f.position = mainEye - glm::normalize(l->transform()->forward()) * 1000.0f;
      f.sun = true;
    } else {
      f.position = l->transform()->position();
    }
    float distance = glm::distance(f.position, mainEye);
    if (!f.sun && distance >= flareLook->fadeDistance) continue;
    Vector3 toLight = f.position - mainEye;
    if (world && distance > 0.6f) {
      RaycastHit hit;
      // The ray stops 0.5 short of the light so that a collider round the lamp itself need not
      // hide it; the 0.6 check above keeps the ray's length positive.
      if (world->Raycast(mainEye, toLight / distance, distance - 0.5f, &hit)) continue;
    }
    // Suns sort as distance 0, so they survive the maxFlares cut before any lamp.
    near.emplace_back(f.sun ? 0.0f : distance, f);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [distance, f] : near) {
    if (static_cast<int>(flares.size()) >= std::max(flareLook->maxFlares, 0)) break;
    flares.push_back(f);
  }
}

void Renderer::Impl::DrawFlares() {
  if (!flareLook || flares.empty()) return;
  // Glare lights the dark round a lamp but never bleaches what is brighter than itself (a
  // lit light bar keeps its red or blue): each channel keeps the larger of the picture and
  // the glow, whose strength is in its colour rather than its alpha.
  const GpuTexture& glow =
      Texture("texture/gradient?from=1,1,1,1&to=0,0,0,0&direction=radial&size=128");
  // GL_MAX ignores the blend factors for colour; the alpha factors (0 and 1) leave the alpha
  // already in the picture.
  glBlendEquationSeparate(GL_MAX, GL_FUNC_ADD);
  glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  float scale = static_cast<float>(height) / 800.0f;
  Vector2 middle(width * 0.5f, height * 0.5f);
  for (const Flare& f : flares) {
    Vector4 clip = mainViewProjection * Vector4(f.position, 1.0f);
    // Behind the eye w is not positive, and dividing by it would mirror the point onto the screen.
    if (clip.w <= 0.0f) continue;
    Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
    if (std::abs(ndc.x) > 1.05f || std::abs(ndc.y) > 1.05f) continue;
    Vector2 at((ndc.x + 1.0f) * 0.5f * width, (1.0f - ndc.y) * 0.5f * height);
    float fade = f.sun ? 1.0f
                       : 1.0f - glm::distance(f.position, mainEye) /
                                    std::max(flareLook->fadeDistance, 0.01f);
    // A lamp at half the fade distance has fade 0.5 and so 0.7 of the look's size, on a picture
    // 800 pixels high.
    float size = flareLook->size * scale * (f.sun ? 2.5f : 0.4f + 0.6f * fade);
    // The glare has its lamp's colour, tinted by the look: a red lamp throws a red flare.
    float strength = std::clamp(flareLook->brightness * fade, 0.0f, 1.0f);
    Color c = flareLook->color;
    c.r *= f.light.r * strength;
    c.g *= f.light.g * strength;
    c.b *= f.light.b * strength;
    c.a = 1.0f;
    Quad({at.x - size * 0.5f, at.y - size * 0.5f, size, size}, glow, c);
    Quad({at.x - size * 1.6f, at.y - size * 0.05f, size * 3.2f, size * 0.1f}, glow, c);
    // Ghosts on the line through the middle of the screen, as a lens throws them.
    const float along[] = {0.6f, 1.3f, 1.75f};
    const float sizes[] = {0.22f, 0.14f, 0.35f};
    for (int i = 0; i < 3; ++i) {
      // Factors above 1 pass the middle: with the light at x 100 and the middle at 400, the ghosts
      // sit at 280, 490 and 625.
      Vector2 g = at + (middle - at) * along[i];
      float gs = size * sizes[i];
      Color gc = c;
      gc.r *= 0.35f;
      gc.g *= 0.35f;
      gc.b *= 0.35f;
      Quad({g.x - gs * 0.5f, g.y - gs * 0.5f, gs, gs}, glow, gc);
    }
    ++stats.flares;
  }
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::Impl::Grade(const ColorGrade* look) {
  glBindTexture(GL_TEXTURE_2D, resolveColor);
  // The smaller levels still hold an earlier picture until they are rebuilt from this one.
  if (resolveLevels > 1) glGenerateMipmap(GL_TEXTURE_2D);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(gradeProgram);
  glUniform1i(grade["uScene"], 0);
  glActiveTexture(GL_TEXTURE0);
  ColorGrade neutral;
  neutral.bloom = 0.0f;
  neutral.contrast = 1.0f;
  neutral.saturation = 1.0f;
  neutral.vignette = 0.0f;
  const ColorGrade& g = look ? *look : neutral;
  glUniform1f(grade["uBloom"], std::max(g.bloom, 0.0f));
  glUniform1f(grade["uThreshold"], std::clamp(g.threshold, 0.0f, 0.99f));
  glUniform1f(grade["uContrast"], g.contrast);
  glUniform1f(grade["uSaturation"], g.saturation);
  glUniform3f(grade["uTint"], g.tint.r, g.tint.g, g.tint.b);
  glUniform1f(grade["uVignette"], std::clamp(g.vignette, 0.0f, 1.0f));
  glBindVertexArray(quadVao);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  stats.graded = look != nullptr;
}

}  // namespace cw
