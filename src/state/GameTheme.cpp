#include "state/GameTheme.h"

namespace cw {

namespace {

constexpr Color kCopper = {0.85f, 0.48f, 0.25f, 1.0f};
constexpr Color kNight = {0.06f, 0.08f, 0.14f, 1.0f};

}  // namespace

Theme GameTheme::Make() {
  Theme t;
  t.accent = kCopper;
  t.slider.track = {0.2f, 0.2f, 0.24f, 1.0f};
  // Menu panels lean to the blue of the night sky behind the title.
  t.guiBox = {{0.1f, 0.1f, 0.12f, 0.75f}, 6.0f};
  t.guiButton = {{0.2f, 0.21f, 0.26f, 0.9f}, 6.0f, 1.0f, {0.55f, 0.55f, 0.6f, 1.0f}};
  t.colors = {{"copper", kCopper}, {"night", kNight}};
  return t;
}

void GameTheme::Use() {
  Theme::Use(Make());
}

}  // namespace cw
