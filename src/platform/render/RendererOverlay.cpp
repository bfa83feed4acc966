/*
 * Draws the 2D layer straight onto the window, over the finished 3D picture. RenderOverlay sets
 * the GL state once, draws the flares, gathers widgets and then the GUI into one draw list, and
 * plays that list back in order. Every picture, text included, ends up in Quad, which relies on
 * the program, texture unit and vertex array that BeginOverlay bound. Coordinates are pixels with
 * y downwards; the flip to GL's bottom-up order happens in the projection, in Quad's texture
 * coordinates and in Scissor.
 */
#include "platform/render/RendererImpl.h"

namespace cw {

void Renderer::Impl::BeginOverlay() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlayProgram);
  // Bottom is the height and top is 0, which makes y grow downwards.
  Matrix4 projection =
      glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  glUniformMatrix4fv(overlay["uProjection"], 1, GL_FALSE, glm::value_ptr(projection));
  glUniform1i(overlay["uTexture"], 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(quadVao);
  // The uniform goes to the program in use, so this has to follow glUseProgram.
  SetOverlayMatrix(Matrix4(1.0f));
}

void Renderer::Impl::SetOverlayMatrix(const Matrix4& m) {
  overlayMatrix = m;
  glUniformMatrix4fv(overlay["uMatrix"], 1, GL_FALSE, glm::value_ptr(m));
}

void Renderer::Impl::Quad(const Rect& r, const GpuTexture& tex, Color color, float u0, float v0,
                          float u1, float v1) {
  if (r.width == 0 || r.height == 0 || color.a <= 0) return;
  glUniform4f(overlay["uRect"], r.x, r.y, r.width, r.height);
  // Textures are uploaded bottom row first, so v 0, the top of the picture, becomes t 1.
  glUniform4f(overlay["uUv"], u0, 1.0f - v0, u1, 1.0f - v1);
  glUniform4f(overlay["uColor"], color.r, color.g, color.b, color.a);
  glBindTexture(GL_TEXTURE_2D, tex.id);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++stats.overlayDraws;
}

void Renderer::Impl::Sliced(const Rect& r, const GpuTexture& tex, Color color) {
  // Without a border, or within 0.1% of the texture's own size, one quad gives the same picture as
  // nine.
  if (tex.border <= 0 || (r.width >= tex.width * 0.999f && r.width <= tex.width * 1.001f &&
                          r.height >= tex.height * 0.999f && r.height <= tex.height * 1.001f)) {
    Quad(r, tex, color);
    return;
  }
  float b = static_cast<float>(tex.border);
  // Corners shrink when the rectangle is smaller than two borders. With a border of 8, a 100x10
  // panel has columns at 0, 8, 92, 100 and rows at 0, 5, 5, 10; the middle row is empty and Quad
  // skips it.
  float bx = std::min(b, r.width * 0.5f), by = std::min(b, r.height * 0.5f);
  float ub = b / static_cast<float>(tex.width), vb = b / static_cast<float>(tex.height);
  float xs[4] = {r.x, r.x + bx, r.x + r.width - bx, r.x + r.width};
  float ys[4] = {r.y, r.y + by, r.y + r.height - by, r.y + r.height};
  float us[4] = {0, ub, 1 - ub, 1};
  float vs[4] = {0, vb, 1 - vb, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, tex, color, us[i], vs[j],
           us[i + 1], vs[j + 1]);
}

void Renderer::Impl::Textured(const Rect& r, const GpuTexture& tex, Color color, QuadFit fit) {
  float texAspect = static_cast<float>(tex.width) / static_cast<float>(std::max(tex.height, 1));
  float rectAspect = r.height != 0 ? r.width / r.height : 1.0f;
  switch (fit) {
    case QuadFit::Stretch:
      Quad(r, tex, color);
      return;
    case QuadFit::Sliced:
      Sliced(r, tex, color);
      return;
    // Shows the whole texture, centred: a 200x100 picture in a 100x100 rectangle is drawn 50 high,
    // 25 down from the top.
    case QuadFit::Fit: {
      Rect box = r;
      if (texAspect > rectAspect) {
        box.height = r.width / texAspect;
        box.y = r.y + (r.height - box.height) * 0.5f;
      } else {
        box.width = r.height * texAspect;
        box.x = r.x + (r.width - box.width) * 0.5f;
      }
      Quad(box, tex, color);
      return;
    }
    // Fills the rectangle and cuts the longer side evenly: the same 200x100 picture in a square
    // keeps half its width, u from 0.25 to 0.75.
    case QuadFit::Crop: {
      float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
      if (texAspect > rectAspect) {
        float keep = rectAspect / texAspect;
        u0 = (1 - keep) * 0.5f;
        u1 = u0 + keep;
      } else {
        float keep = texAspect / rectAspect;
        v0 = (1 - keep) * 0.5f;
        v1 = v0 + keep;
      }
      Quad(r, tex, color, u0, v0, u1, v1);
      return;
    }
  }
}

void Renderer::Impl::DrawText(const Rect& r, const std::string& text, int size, Vector2 fraction,
                              Color color, bool wrapLong) {
  if (text.empty() || size <= 0 || color.a <= 0) return;
  // Text that fits is asked for with wrap 0, so rectangles of different widths share one cached
  // picture. The half pixel absorbs rounding in the layout.
  bool wrap = wrapLong && r.width > 0 && TextWidth(text, size) > r.width + 0.5f;
  const GpuTexture* t = Text(text, size, wrap ? static_cast<int>(r.width) : 0);
  if (!t) return;
  // Text larger than the rectangle is not shrunk: 140 pixels centred in 100 start 20 pixels left
  // of it.
  Vector2 at = Place(r, {static_cast<float>(t->width), static_cast<float>(t->height)}, fraction);
  bool plain = overlayMatrix == Matrix4(1.0f);
  // Glyphs sampled off the pixel grid go soft; snap where nothing turns or scales them.
  if (plain) at = glm::round(at);
  Quad({at.x, at.y, static_cast<float>(t->width), static_cast<float>(t->height)}, *t, color);
}

void Renderer::Impl::DrawQuadItem(const DrawItem& item) {
  // Plain coloured rectangles name no texture and take the same path with a white one.
  const GpuTexture& t = Texture(item.texture.empty() ? std::string("texture/white") : item.texture);
  // Only Stretch uses the item's uv rectangle; the other fits work out their own.
  if (item.fit == QuadFit::Stretch) {
    Quad(item.rect, t, item.color, item.uv.x, item.uv.y, item.uv.x + item.uv.width,
         item.uv.y + item.uv.height);
  } else {
    Textured(item.rect, t, item.color, item.fit);
  }
}

void Renderer::Impl::Scissor(const std::vector<Rect>& clips) {
  if (clips.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // The last entry is already cut to all those beneath it, so it alone is enough.
  const Rect& c = clips.back();
  // Rounded outwards, so pixels the clip only partly covers stay visible.
  int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  int x1 = static_cast<int>(std::ceil(c.x + c.width));
  int y1 = static_cast<int>(std::ceil(c.y + c.height));
  glEnable(GL_SCISSOR_TEST);
  // In a window 600 high, a clip from y 10 to 60 starts at 540 from the bottom and is 50 high.
  glScissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

Rect Renderer::Impl::Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width);
  float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet give an empty one rather than a negative size, so a nested clip
  // then hides everything.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Renderer::Impl::Draw(const DrawList& list) {
  std::vector<Rect> clips;
  for (const DrawItem& item : list.items()) {
    switch (item.kind) {
      case DrawItem::Kind::Quad:
        DrawQuadItem(item);
        break;
      case DrawItem::Kind::Text:
        DrawText(item.rect, item.text, item.size, item.alignment, item.color, item.wrap);
        break;
      case DrawItem::Kind::PushClip:
        // Each clip is narrowed by the one around it when pushed, so popping just uncovers the
        // outer clip.
        clips.push_back(clips.empty() ? item.rect : Intersect(clips.back(), item.rect));
        Scissor(clips);
        break;
      case DrawItem::Kind::PopClip:
        // A pop without a push is ignored.
        if (!clips.empty()) clips.pop_back();
        Scissor(clips);
        break;
      case DrawItem::Kind::Matrix:
        SetOverlayMatrix(list.matrix(item.matrix));
        break;
    }
  }
  // An unclosed clip or a leftover matrix must not reach what is drawn next.
  glDisable(GL_SCISSOR_TEST);
  SetOverlayMatrix(Matrix4(1.0f));
}

void Renderer::Impl::FollowTheme() {
  if (themeVersion == Theme::version()) return;
  themeVersion = Theme::version();
  // References and pointers got earlier from Texture or Material are dead after this, so it has to
  // run before the overlay fetches its own.
  for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
  textures.clear();
  materials.clear();
  std::string path = FontPath();
  // Text pictures are white and depend only on the font, so they outlive a theme that changes just
  // colours.
  if (path == fontPath) return;
  fontPath = path;
  // A new path deserves a new attempt even if the old font failed to open.
  fontMissing = false;
  for (auto& [size, font] : fonts) TTF_CloseFont(font);
  fonts.clear();
  for (auto& [key, t] : texts) glDeleteTextures(1, &t.texture.id);
  texts.clear();
}

std::string Renderer::Impl::FontPath() {
  if (const char* font = std::getenv("COPPERWAVE_FONT")) return font;
  const std::string& themed = Theme::Current().font;
  return themed.empty() ? std::string(kDefaultFont) : themed;
}

void Renderer::Impl::RenderOverlay(Engine& engine) {
  FollowTheme();
  BeginOverlay();
  // Drawn before the list, so widgets and the GUI cover the glare.
  DrawFlares();
  overlayList.Clear();
  DrawContext context = DrawContext::For(
      engine, [this](const std::string& text, int size) { return TextWidth(text, size); });
  UiDrawing::CollectWidgets(engine, context, overlayList);
  UiDrawing::DescribeGui(engine.gui().lastPass(), Theme::Current(), overlayList);
  Draw(overlayList);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  TrimTexts();
}

bool Renderer::Impl::ReadPixels(Bitmap& out) {
  glFinish();
  // Errors left by earlier calls are cleared, so the check below concerns this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  // `out` is replaced even when the read then fails.
  out = Bitmap(width, height);
  std::vector<std::uint8_t> raw(out.pixels.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* dst = out.pixels.data() + row * y;
    // GL returns the bottom row first; the rows are turned over here.
    std::copy_n(raw.data() + row * (height - 1 - y), row, dst);
    // The window has no use for alpha; a screenshot must not come out see-through.
    for (std::size_t x = 3; x < row; x += 4) dst[x] = 255;
  }
  return true;
}

}  // namespace cw
