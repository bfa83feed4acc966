/*
 * Draws one frame of the scene: active components are gathered into flat lists, turned into draw
 * items, and then played through a shadow pass, the cameras that draw into textures, an optional
 * mirrored pass and the screen's cameras. RenderScene sets that order, and the other methods are
 * its steps. The item list has to be complete before the passes begin, because they share it and
 * DrawCamera keeps pointers into it. What differs from pass to pass travels in `pass` and
 * `drawingInto`, which DrawCamera and DrawItemNow read, so both are put back when a pass is over.
 */
#include "platform/render/RendererImpl.h"

namespace cw {

// The casts are tried in turn and the first that fits decides the list, so a component lands in
// one list at most. The lists hold plain pointers and serve only the frame that gathered them.
void Renderer::Impl::Collect(Engine& engine, SceneLists& out) {
  for (const auto& root : engine.roots()) {
    root->VisitActive([&](const GameObject& o) {
      for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* cam = dynamic_cast<Camera*>(comp)) {
          out.cameras.push_back(cam);
        } else if (auto* light = dynamic_cast<Light*>(comp)) {
          out.lights.push_back(light);
        } else if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
          out.items.push_back(MeshItem(o, *mr));
        } else if (auto* tm = dynamic_cast<TextMesh*>(comp)) {
          // Text without a picture comes back without a mesh and is dropped here, because the
          // passes use item.mesh without testing it.
          if (auto item = TextItem(o, *tm); item.mesh) out.items.push_back(item);
        } else {
          CollectDecoration(comp, out);
        }
      }
    });
  }
  // Lower depths draw first and higher ones on top. The sort is stable, so cameras of equal depth
  // keep the order in which the walk met them.
  std::stable_sort(out.cameras.begin(), out.cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// Blob shadows add up, but a frame has room for just one of each other kind: the first one met in
// the walk wins and later ones are ignored.
void Renderer::Impl::CollectDecoration(Component* comp, SceneLists& out) {
  if (auto* blob = dynamic_cast<BlobShadows*>(comp)) {
    out.blobShadows.push_back(blob);
  } else if (auto* flares = dynamic_cast<LensFlares*>(comp)) {
    if (!out.flares) out.flares = flares;
  } else if (auto* mirror = dynamic_cast<PlanarReflection*>(comp)) {
    if (!out.reflection) out.reflection = mirror;
  } else if (auto* grade = dynamic_cast<ColorGrade*>(comp)) {
    if (!out.grade) out.grade = grade;
  }
}

// Appends to the items that Collect made, so it has to run after Collect and before the passes. An
// object gets one quad for each component and tag that finds it, so an object found through two
// tags is darkened twice.
void Renderer::Impl::AddBlobShadows(Engine& engine, SceneLists& lists) {
  if (!quality.blobShadows) return;
  for (const BlobShadows* blob : lists.blobShadows) {
    for (const std::string& tag : blob->tags) {
      for (GameObject* o : engine.FindAllWithTag(tag)) {
        SceneItem item;
        item.mesh = &Mesh("mesh/quad");
        // Read from the right: the quad is scaled to the blob's size in its own XY plane, tipped
        // 90 degrees about X to lie flat, lifted by the height and only then placed by the
        // object's matrix. The blob therefore moves, tilts and scales with its object.
        item.model = o->transform().localToWorldMatrix() *
                     glm::translate(Matrix4(1.0f), Vector3(0, blob->height, 0)) *
                     glm::rotate(Matrix4(1.0f), math::kDeg2Rad * 90.0f, Vector3(1, 0, 0)) *
                     glm::scale(Matrix4(1.0f), Vector3(blob->size.x, blob->size.y, 1));
        item.color = {1, 1, 1, std::clamp(blob->opacity, 0.0f, 0.999f)};
        item.texture =
            &Texture("texture/gradient?from=0,0,0,1&to=0,0,0,0&direction=radial&size=64");
        // DrawShadows skips unlit and transparent items, so a blob does not end up in the shadow
        // map itself.
        item.unlit = true;
        item.transparent = true;
        item.twoSided = true;
        item.center = Vector3(item.model * Vector4(0, 0, 0, 1));
        lists.items.push_back(item);
        ++stats.blobShadows;
      }
    }
  }
}

// Receivers are matched by object name, so objects that share a listed name all reflect.
// Transparent items are ruled out even when their name is listed.
void Renderer::Impl::MarkReceivers(SceneLists& lists) {
  if (!lists.reflection || !quality.reflections) return;
  const auto& names = lists.reflection->receivers;
  for (SceneItem& item : lists.items)
    item.receiver = item.object && !item.transparent &&
                    std::find(names.begin(), names.end(), item.object->name()) != names.end();
}

// The material supplies the defaults, and a property set on the renderer itself overrides colour,
// gloss, emission and texture one by one. An empty mesh becomes a box and an empty material the
// standard one, so the item has something to draw with either way.
Renderer::Impl::SceneItem Renderer::Impl::MeshItem(const GameObject& o, const MeshRenderer& mr) {
  SceneItem item;
  item.object = &o;
  item.mesh = &Mesh(mr.mesh.empty() ? std::string("mesh/box") : mr.mesh.id);
  item.model = o.transform().localToWorldMatrix();
  const MaterialDesc& m = Material(mr.material().empty() ? "material/standard" : mr.material().id);
  item.color = mr.HasProperty("_Color") ? mr.GetColor("_Color") : m.color;
  Asset tex = mr.GetTexture("_MainTex");
  item.texture = &Texture(tex.empty() ? m.texture : tex.id);
  Vector2 offset = mr.GetTextureOffset("_MainTex");
  // The first two numbers are the tiling, taken from the material; the last two are the offset,
  // taken from the renderer.
  item.uvTransform = {m.tiling.x, m.tiling.y, offset.x, offset.y};
  item.gloss = mr.HasProperty("_Glossiness") ? mr.GetFloat("_Glossiness") : m.gloss;
  item.emission = mr.HasProperty("_EmissionColor") ? mr.GetColor("_EmissionColor") : m.emission;
  item.unlit = m.unlit;
  // The colour's alpha alone decides this, not the texture's. An alpha of 0.5 sends the item to
  // the sorted, blended pass and keeps it out of the shadow map; the small margin lets a value
  // just under 1 count as opaque.
  item.transparent = item.color.a < 0.999f;
  // The middle of the mesh's bounds in world space, from which DrawCamera measures for culling and
  // sorting.
  item.center = Vector3(item.model * Vector4(item.mesh->boundsCenter, 1.0f));
  return item;
}

Renderer::Impl::SceneItem Renderer::Impl::TextItem(const GameObject& o, const TextMesh& tm) {
  SceneItem item;
  // Drawn large and scaled down, so that text in the world stays sharp close up.
  const GpuTexture* t = Text(tm.text, 64, 0);
  // The item goes back with no mesh, which is how Collect knows to leave it out.
  if (!t) return item;
  item.mesh = &Mesh("mesh/quad");
  // A picture 64 pixels high becomes a quad tm.size units high, and other heights follow in
  // proportion. With size 0.5 and a picture of 200 by 80, h is 0.5 * 80 / 64 = 0.625 and w is
  // 0.625 * 200 / 80 = 1.5625.
  float h = tm.size * static_cast<float>(t->height) / 64.0f;
  float w = h * static_cast<float>(t->width) / static_cast<float>(std::max(t->height, 1));
  item.model = o.transform().localToWorldMatrix() * glm::scale(Matrix4(1.0f), Vector3(w, h, 1));
  item.color = tm.color;
  item.texture = t;
  item.unlit = true;
  item.transparent = true;
  item.twoSided = true;
  item.center = Vector3(item.model * Vector4(0, 0, 0, 1));
  return item;
}

// The lengths of the first three columns are the scales along the three axes. A scale of (1, 2, 3)
// gives 3, so a bounding radius grows with the most stretched axis.
float Renderer::Impl::MaxScale(const Matrix4& m) {
  return std::max(
      {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// The map covers a box 80 units wide and high, centred 24 units (40 * 0.6) ahead of the view, or
// on the world's origin without one. The light's eye stands 80 units back from that centre and the
// depth range ends at 160, so casters on both sides of it fit.
Matrix4 Renderer::Impl::ShadowMatrix(const Light& sun, const Camera* view) {
  Vector3 dir = glm::normalize(sun.transform()->forward());
  Vector3 focus(0);
  float reach = 40.0f;
  if (view) {
    const Transform& t = *view->transform();
    focus = t.position() + t.forward() * (reach * 0.6f);
  }
  // A look-at matrix breaks down when up runs along the view direction, so a nearly vertical sun
  // takes Z as up instead of Y.
  Vector3 up = std::abs(dir.y) > 0.95f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  Matrix4 lightView = glm::lookAtLH(focus - dir * (reach * 2.0f), focus, up);
  Matrix4 lightProj = glm::orthoLH_NO(-reach, reach, -reach, reach, 0.1f, reach * 4.0f);
  return lightProj * lightView;
}

void Renderer::Impl::DrawShadows(const SceneLists& lists, const Matrix4& lightMatrix) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  // The scissor box and the depth mask both limit glClear, so they are reset before or right after
  // it; a box left by an earlier pass would leave old depths in part of the map.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Back faces into the map keep lit surfaces from shadowing themselves.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glUseProgram(shadowProgram);
  for (const SceneItem& item : lists.items) {
    // Glass, text and blobs cast nothing: the map holds depth alone and could not record a partly
    // transparent caster.
    if (item.transparent || item.unlit) continue;
    Matrix4 m = lightMatrix * item.model;
    glUniformMatrix4fv(shadow["uLightModel"], 1, GL_FALSE, glm::value_ptr(m));
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
  }
  glCullFace(GL_BACK);
}

// Writes to the lit program, which DrawCamera has made current before the call. Lights beyond the
// limits are dropped in list order, not by distance or brightness.
void Renderer::Impl::SetLights(const SceneLists& lists) {
  std::vector<Light*> directional, point;
  for (Light* l : lists.lights) {
    // A light turned down to zero takes up none of the limited places.
    if (l->intensity <= 0) continue;
    (l->type == LightType::Directional ? directional : point).push_back(l);
  }
  glUniform3f(lit["uAmbient"], 0.22f, 0.23f, 0.26f);
  Vector3 dirs[shaders::kMaxDirectionalLights];
  Vector3 dirColors[shaders::kMaxDirectionalLights];
  int nd = 0;
  for (Light* l : directional) {
    if (nd == shaders::kMaxDirectionalLights) break;
    dirs[nd] = glm::normalize(l->transform()->forward());
    dirColors[nd] = Rgb(l->color) * l->intensity;
    ++nd;
  }
  if (lists.lights.empty()) {
    // A scene without lights is still drawn in the round, lit from above and behind the
    // viewer, rather than flat.
    dirs[0] = glm::normalize(Vector3(0.3f, -1.0f, 0.6f));
    dirColors[0] = Vector3(0.75f);
    nd = 1;
  }
  glUniform1i(lit["uDirectionalCount"], nd);
  if (nd > 0) {
    glUniform3fv(lit["uDirectionalDirection"], nd, glm::value_ptr(dirs[0]));
    glUniform3fv(lit["uDirectionalColor"], nd, glm::value_ptr(dirColors[0]));
  }
  Vector4 pos[shaders::kMaxPointLights];
  Vector3 colors[shaders::kMaxPointLights];
  int np = 0;
  // The quality level can lower the number of point lights but not push it past the arrays' size;
  // a negative setting means none.
  const int pointLimit = std::clamp(quality.pointLights, 0, shaders::kMaxPointLights);
  for (Light* l : point) {
    if (np == pointLimit) break;
    // The fourth component carries the range, held above zero.
    pos[np] = Vector4(l->transform()->position(), std::max(l->range, 0.01f));
    colors[np] = Rgb(l->color) * l->intensity;
    ++np;
  }
  glUniform1i(lit["uPointCount"], np);
  if (np > 0) {
    glUniform4fv(lit["uPointPosition"], np, glm::value_ptr(pos[0]));
    glUniform3fv(lit["uPointColor"], np, glm::value_ptr(colors[0]));
  }
}

// Draws the items as one camera sees them into its rectangle of the target. The caller sets `pass`
// and `drawingInto` first; `tw` and `th` are the target's size in pixels.
void Renderer::Impl::DrawCamera(const Camera& cam, const SceneLists& lists, GLuint target, int tw,
                                int th, bool shadows, const Matrix4& shadowMatrix) {
  const Rect& vp = cam.viewport;
  // The edges are rounded rather than the width, so that neighbouring viewports meet exactly. On a
  // target 101 wide, a left half ends at lround(50.5) = 51 and a right half begins at 51.
  int x0 = static_cast<int>(std::lround(std::clamp(vp.x, 0.0f, 1.0f) * tw));
  int y0 = static_cast<int>(std::lround(std::clamp(vp.y, 0.0f, 1.0f) * th));
  int x1 = static_cast<int>(std::lround(std::clamp(vp.x + vp.width, 0.0f, 1.0f) * tw));
  int y1 = static_cast<int>(std::lround(std::clamp(vp.y + vp.height, 0.0f, 1.0f) * th));
  if (x1 <= x0 || y1 <= y0) return;
  ++stats.cameras;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(x0, y0, x1 - x0, y1 - y0);
  // glClear ignores the viewport but obeys the scissor box, which keeps this camera's clear off
  // the areas of other cameras.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glDepthMask(GL_TRUE);
  // A clear colour with no alpha keeps what the cameras below drew (an overlay camera).
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (cam.clearColor.a > 0.0f) {
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  glClear(clear);

  float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);
  float nearClip = std::max(cam.nearClip, 0.001f);
  float drawDistance = quality.drawDistance;
  // The nearer of the camera's far plane and the quality's draw distance, kept beyond the near
  // plane so the projection stays valid: a near plane of 5 and a draw distance of 3 give 5.01.
  float farClip = std::max(std::min(cam.farClip, drawDistance), nearClip + 0.01f);
  Matrix4 projection =
      cam.orthographic
          ? glm::orthoLH_NO(-cam.orthographicSize * aspect, cam.orthographicSize * aspect,
                            -cam.orthographicSize, cam.orthographicSize, nearClip, farClip)
          : glm::perspectiveLH_NO(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad,
                                  aspect, nearClip, farClip);
  const Transform& t = *cam.transform();
  Vector3 eye = t.position();
  // Built from position and rotation alone, so scaling the camera's object does not distort the
  // view.
  Matrix4 view = glm::inverse(glm::translate(Matrix4(1.0f), eye) * glm::mat4_cast(t.rotation()));
  Matrix4 viewProjection = projection * view;
  // Mirrored and texture passes are shut out, so what is kept is the main camera's view of the
  // screen. mainSeen stays false for the frame if that camera is not drawn.
  if (!pass.mirror && !drawingInto && &cam == Camera::main()) {
    mainViewProjection = viewProjection;
    mainEye = eye;
    mainSeen = true;
  }
  if (pass.mirror) {
    // The world turned over in the level plane at the mirror's height; turned over, it
    // winds the other way.
    Matrix4 flip = glm::translate(Matrix4(1.0f), Vector3(0, pass.planeY, 0)) *
                   glm::scale(Matrix4(1.0f), Vector3(1, -1, 1)) *
                   glm::translate(Matrix4(1.0f), Vector3(0, -pass.planeY, 0));
    viewProjection = viewProjection * flip;
    // The eye is reflected as well, since culling, sorting and the camera uniform work with
    // unflipped world positions. With the plane at 1, an eye at height 5 goes to 2 * 1 - 5 = -3.
    eye.y = 2.0f * pass.planeY - eye.y;
  }

  glUseProgram(litProgram);
  glUniformMatrix4fv(lit["uViewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(lit["uCameraPosition"], 1, glm::value_ptr(eye));
  glUniform3f(lit["uFogColor"], cam.clearColor.r, cam.clearColor.g, cam.clearColor.b);
  // Fog only where the quality level cuts the view short: objects fade out instead of
  // popping at the draw distance.
  if (cam.farClip > drawDistance) {
    // With a draw distance of 100 and a far plane of 500, the fog runs from 55 to 100.
    glUniform2f(lit["uFogRange"], drawDistance * 0.55f, drawDistance);
  } else {
    glUniform2f(lit["uFogRange"], 0.0f, 0.0f);
  }
  glUniform1i(lit["uShadows"], shadows ? 1 : 0);
  glUniformMatrix4fv(lit["uShadowMatrix"], 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  glUniform1f(lit["uShadowTexel"], 1.0f / kShadowMapSize);
  glUniform1i(lit["uTexture"], 0);
  glUniform1i(lit["uShadowMap"], 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap : 0);
  glUniform1i(lit["uShowNormals"], cam.showNormals ? 1 : 0);
  glUniform2f(lit["uClip"], pass.mirror ? 1.0f : 0.0f, pass.planeY);
  glUniform4f(lit["uViewportRect"], static_cast<float>(x0), static_cast<float>(y0),
              static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
  glUniform1i(lit["uReflection"], 2);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, pass.reflection ? pass.reflection->id : 0);
  // Unit 0 is left active because DrawItemNow binds the item's texture to whichever unit is
  // current.
  glActiveTexture(GL_TEXTURE0);
  SetLights(lists);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(pass.mirror ? GL_CCW : GL_CW);
  glCullFace(GL_BACK);

  std::vector<const SceneItem*> opaque, transparent;
  for (const SceneItem& item : lists.items) {
    // The reflecting surfaces are left out of the picture they are going to show.
    if (pass.mirror && item.receiver) continue;
    float radius = item.mesh->boundsRadius * MaxScale(item.model);
    // An item is dropped only when its whole bounding sphere lies beyond the far distance: at 110
    // units with radius 15 and a far plane of 100, its near side is at 95 and it stays. Items
    // behind the camera are not tested for here.
    if (glm::distance(item.center, eye) - radius > farClip) {
      ++stats.meshesCulled;
      continue;
    }
    (item.transparent ? transparent : opaque).push_back(&item);
  }
  // Far to near, so that what is behind a pane shows through it.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [&](const SceneItem* a, const SceneItem* b) {
                     return glm::distance(a->center, eye) > glm::distance(b->center, eye);
                   });
  glDisable(GL_BLEND);
  for (const SceneItem* item : opaque) DrawItemNow(*item);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives 0.5
  // + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent items are tested against the opaque ones' depth but write none, so they cannot
  // hide each other. Writing has to come back on afterwards, because clearing depth also obeys
  // this mask.
  glDepthMask(GL_FALSE);
  for (const SceneItem* item : transparent) DrawItemNow(*item);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

// Sets only what changes from item to item; the program, the camera's uniforms and the active
// texture unit must already be in place from DrawCamera.
void Renderer::Impl::DrawItemNow(const SceneItem& item) {
  if (item.twoSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  glUniformMatrix4fv(lit["uModel"], 1, GL_FALSE, glm::value_ptr(item.model));
  // The inverse transpose keeps normals at right angles to their surface when the model is scaled
  // unevenly.
  glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
  glUniformMatrix3fv(lit["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4f(lit["uUvTransform"], item.uvTransform.x, item.uvTransform.y, item.uvTransform.z,
              item.uvTransform.w);
  glUniform4f(lit["uColor"], item.color.r, item.color.g, item.color.b, item.color.a);
  glUniform3f(lit["uEmission"], item.emission.r, item.emission.g, item.emission.b);
  glUniform1f(lit["uGloss"], item.gloss);
  glUniform1i(lit["uUnlit"], item.unlit ? 1 : 0);
  // The reflection is sampled only outside the mirrored pass and only on marked receivers.
  bool mirrors = item.receiver && pass.reflection && !pass.mirror;
  glUniform1f(lit["uReflectivity"], mirrors ? pass.reflectivity : 0.0f);
  // GL leaves it undefined to sample a texture while drawing into it, so an item that shows the
  // very picture being drawn goes without its texture for that pass.
  bool feedback = item.texture && item.texture == drawingInto;
  glBindTexture(GL_TEXTURE_2D, item.texture && !feedback ? item.texture->id : 0);
  glBindVertexArray(item.mesh->vao);
  glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
  ++stats.meshesDrawn;
}

void Renderer::Impl::DrawIntoTexture(const Camera& cam, const SceneLists& lists, bool shadows,
                                     const Matrix4& shadowMatrix) {
  RenderTarget& t = RenderTargetSized(RenderTextureSpec::Parse(cam.targetTexture.id));
  if (!t.complete) return;
  ++stats.textureCameras;
  // Set for this one call: it lets DrawItemNow spot feedback and stops DrawCamera from recording
  // this view as the main one.
  drawingInto = &t.texture;
  DrawCamera(cam, lists, t.fbo, t.texture.width, t.texture.height, shadows, shadowMatrix);
  drawingInto = nullptr;
}

// Lists come first, then the targets, the shadow map, the texture cameras, the reflection and the
// screen. EnsureTargets may turn quality settings down when the context cannot meet them, so the
// choices after it read the settings as they then stand.
void Renderer::Impl::RenderScene(Engine& engine) {
  ++frame;
  FollowTheme();
  stats = Stats{};
  SceneLists lists;
  Collect(engine, lists);
  AddBlobShadows(engine, lists);
  MarkReceivers(lists);
  mainSeen = false;
  EnsureTargets();
  GLuint target = sceneFbo;
  // Framebuffer 0 is the window, so without an offscreen target the window's own size applies.
  int tw = sceneFbo ? sceneW : width, th = sceneFbo ? sceneH : height;

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, tw, th);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // The whole target is cleared to black first, since the cameras' viewports need not cover it and
  // an overlay camera clears no colour.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Only one light casts shadows: the first directional one with some intensity. SetLights filters
  // in the same way and order, so this light is also the first entry of its directional arrays.
  const Light* sun = nullptr;
  for (const Light* l : lists.lights)
    if (l->type == LightType::Directional && l->intensity > 0) {
      sun = l;
      break;
    }
  std::vector<const Camera*> onScreen, intoTextures;
  for (const Camera* cam : lists.cameras)
    (cam->rendersToTexture() ? intoTextures : onScreen).push_back(cam);
  // EnsureShadowMap stands last so that the map is not created until a frame really needs it.
  bool shadows = quality.shadows && sun && !lists.cameras.empty() && EnsureShadowMap();
  Matrix4 shadowMatrix(1.0f);
  if (shadows) {
    const Camera* main = Camera::main();
    // Without a main camera the topmost one on screen is taken, or failing that the last texture
    // camera. All cameras share this one matrix, so shadows cover the area ahead of the chosen
    // view.
    if (!main) main = onScreen.empty() ? lists.cameras.back() : onScreen.back();
    shadowMatrix = ShadowMatrix(*sun, main);
    DrawShadows(lists, shadowMatrix);
  }
  // Pictures first, so that the screen's cameras and the 2D pass show this frame's.
  for (const Camera* cam : intoTextures) DrawIntoTexture(*cam, lists, shadows, shadowMatrix);
  const Camera* mirrored = MirroredCamera(lists, onScreen);
  if (mirrored) DrawReflection(*mirrored, lists, tw, th, shadows, shadowMatrix);
  for (const Camera* cam : onScreen) {
    // The reflection was drawn for one camera's eye and would be wrong from any other.
    if (cam != mirrored) pass.reflection = nullptr;
    DrawCamera(*cam, lists, target, tw, th, shadows, shadowMatrix);
  }
  // Nothing of the mirror may carry over, because the next frame's texture cameras draw before a
  // new reflection is made.
  pass = Pass{};
  CollectFlares(engine, lists);

  if (sceneFbo) {
    GLuint source = sceneFbo;
    if (resolveFbo) {
      // The resolve is done at equal size; any stretching to the window is left to the second
      // copy.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
      glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
      source = resolveFbo;
    }
    if (quality.colorGrade && resolveFbo) {
      Grade(lists.grade);
    } else {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the stretch.
      glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        sceneW == width && sceneH == height ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glBindVertexArray(0);
}

}  // namespace cw
