#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/SceneLoader.h"
#include "platform/TypeRegistry.h"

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
    text += "    ] }" + std::string(g + 1 < groups ? ",\n" : "\n");
  }
  text += "  ]\n}\n";
  return text;
}

void BM_BuildSceneFromText(benchmark::State& state) {
  cw::TypeRegistry::Add<BenchLoadWidget>("BenchLoadWidget");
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
    benchmark::DoNotOptimize(scene);
  }
  state.SetItemsProcessed(state.iterations() * groups * 10);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_BuildSceneFromText)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
