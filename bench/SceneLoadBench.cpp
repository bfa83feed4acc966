/*
 * Times the building of scenes from JSON text generated in memory, so no scene file is read. One
 * benchmark goes only as far as the loader, turning a menu-like tree into scene contents. The
 * other hands its text to an engine through a scene source, loads it, runs a frame and checks that
 * physics received each box. Both generate their text before the timed loop, and both stop with an
 * error when a load fails rather than report a time for it.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineComponents.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneLoader.h"

namespace {

class BenchLoadWidget : public cw::Component {
 public:
  int index = 0;
  float weight = 1.0f;
  std::string label;
  cw::Color tint;
  cw::Rect rect;
  cw::GameObject* next = nullptr;
  BenchLoadWidget* partner = nullptr;

  // The names given here are the keys MenuScene writes for each component, so a field renamed on
  // one side has to be renamed on the other.
  static void Reflect(cw::TypeBuilder<BenchLoadWidget>& t) {
    t.Field("index", &BenchLoadWidget::index)
        .Field("weight", &BenchLoadWidget::weight)
        .Field("label", &BenchLoadWidget::label)
        .Field("tint", &BenchLoadWidget::tint)
        .Field("rect", &BenchLoadWidget::rect)
        .Field("next", &BenchLoadWidget::next)
        .Field("partner", &BenchLoadWidget::partner);
  }
};

// A scene the shape of a busy menu: `groups` roots of nine children each, every object with a
// transform and a component of scalars, a colour, a rectangle and two references into the
// scene.
std::string MenuScene(int groups) {
  std::string text = "{\n  \"objects\": [\n";
  for (int g = 0; g < groups; ++g) {
    std::string group = "Group" + std::to_string(g);
    text += "    { \"name\": \"" + group + "\", \"transform\": { \"position\": [" +
            std::to_string(g) + ", 0, 0] }, \"children\": [\n";
    for (int i = 0; i < 9; ++i) {
      // References form a ring within the group: Item0 names Item1, and Item8 wraps round to Item0
      // because (8 + 1) % 9 is 0. All but the last therefore point at an object that comes later
      // in the text.
      std::string next = group + "/Item" + std::to_string((i + 1) % 9);
      text += "      { \"name\": \"Item" + std::to_string(i) +
              "\", \"tag\": \"Menu\", \"transform\": { \"position\": [0, " + std::to_string(i) +
              ", 0], \"rotation\": [0, 90, 0] },\n        \"components\": [{ \"type\": "
              "\"BenchLoadWidget\", \"index\": " +
              std::to_string(i) + ", \"weight\": 0.5, \"label\": \"Item number " +
              std::to_string(i) +
              "\", \"tint\": [1, 0.5, 0.25, 1], \"rect\": [10, 20, 300, 40], \"next\": { \"ref\": "
              "\"" +
              next + "\" }, \"partner\": { \"ref\": \"" + next +
              "\", \"component\": \"BenchLoadWidget\" } }] }" + (i < 8 ? ",\n" : "\n");
    }
    // JSON allows no comma after the last element, so the last group, like the last item within
    // it, ends with a bare newline.
    text += "    ] }" + std::string(g + 1 < groups ? ",\n" : "\n");
  }
  text += "  ]\n}\n";
  return text;
}

void BM_BuildSceneFromText(benchmark::State& state) {
  // The type has to be registered before the first build, under the same name the text gives as
  // "type".
  cw::TypeRegistry::Add<BenchLoadWidget>("BenchLoadWidget");
  // The argument counts objects, and a group is one root plus nine children: 1000 gives 100
  // groups.
  const int groups = static_cast<int>(state.range(0)) / 10;
  const std::string text = MenuScene(groups);
  cw::SceneLoader loader({});
  std::string error;
  for (auto _ : state) {
    auto scene = loader.BuildFromText("Bench", text, "bench.json", &error);
    if (!scene) {
      state.SkipWithError(error.c_str());
      break;
    }
    // The scene is destroyed at the end of each pass, inside the loop, so its teardown is part of
    // the measured time.
    benchmark::DoNotOptimize(scene);
  }
  state.SetItemsProcessed(state.iterations() * groups * 10);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_BuildSceneFromText)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One object carrying a wall of `count` boxes in a row, as generated collision might: the scene
// is built, goes live in an engine with physics, takes its first fixed step (where the physics
// builds what the colliders describe) and is torn down again.
std::string BoxWallScene(int count) {
  std::string text = "{ \"objects\": [ { \"name\": \"Wall\", \"components\": [\n";
  for (int i = 0; i < count; ++i) {
    // Centres lie one unit apart along x and each box has an x size of 1, matching the spacing.
    text += std::string(i ? ",\n" : "") + "  { \"type\": \"BoxCollider\", \"center\": [" +
            std::to_string(i) + ", 0.5, 0], \"size\": [1, 1, 0.2] }";
  }
  text += "\n] } ] }\n";
  return text;
}

class TextSource : public cw::SceneSource {
 public:
  explicit TextSource(std::string text) : text_(std::move(text)) {}
  // Any scene name is accepted, since Build answers each one with the same text.
  bool Exists(const std::string&) const override { return true; }
  std::unique_ptr<cw::SceneContents> Build(const std::string& scene,
                                           std::string* error) const override {
    return loader_.BuildFromText(scene, text_, "wall.json", error);
  }

 private:
  std::string text_;
  cw::SceneLoader loader_{{}};
};

void BM_LoadBoxWall(benchmark::State& state) {
  cw::RegisterEngineComponents();
  const int count = static_cast<int>(state.range(0));
  // Declared outside the loop so that it outlives every engine given its address.
  TextSource source(BoxWallScene(count));
  cw::Engine::Options options;
  options.frameTime = 0.02;
  for (auto _ : state) {
    cw::Engine engine(options);
    cw::PhysicsWorld& world = cw::PhysicsWorld::Install(engine);
    engine.SetSceneSource(&source);
    std::string error;
    if (!engine.LoadSceneNow("Wall", &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    engine.Frame();
    // Without this check, a wall that loaded but never reached physics would pass as a fast
    // result.
    if (world.colliderCount() != static_cast<std::size_t>(count)) {
      state.SkipWithError("the wall did not join the physics");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LoadBoxWall)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
