#include <benchmark/benchmark.h>

#include "base/bytes/files.h"
#include "base/text/format.h"
#include "bench/bench_host.h"
#include "bench/measured.h"
#include "engine/assets/asset_source.h"
#include "engine/assets/assets.h"
#include "engine/canvas/layout/layout.h"
#include "engine/host/headless_host.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

// A scrolled list of rows that fit their texts, as the chat holds them.
constexpr const char* ListScreen =
    R"({ "size": [1, 1], "components": [{ "$type": "Canvas" }, { "$type": "CanvasScaler" }],
  "children": [{ "name": "List", "size": [640, 600], "components": [
      { "$type": "ScrollRect", "_content": "@Viewport/Items", "_viewport": "@Viewport" }],
    "children": [{ "name": "Viewport", "anchor": "fill", "components": [{ "$type": "RectMask" }], "children": [
      { "name": "Items", "anchor": "fill-top", "components": [
        { "$type": "VerticalLayoutGroup", "_padding": 8, "_spacing": 8, "_childAlignment": "UpperCenter" },
        { "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }], "children": [
        { "name": "Row", "size": [620, 40], "components": [
          { "$type": "VerticalLayoutGroup", "_padding": [18, 8, 18, 12], "_childControlWidth": true,
            "_childControlHeight": true },
          { "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }],
          "children": [{ "name": "Text", "components": [{ "$type": "TextLabel", "_text": "A line of the harbour news" }] }] }] }] }] }] })";

// A row more at the end of a list that holds that many: the layout from the row's coming to the list laid out around
// it, which does not grow with the rows that stand.
void ListGrow(benchmark::State& state) {
  TemporaryFolder data;
  TemporaryFolder assets;
  HeadlessHost host{BenchHost(data.Path())};
  WriteFileAtomically(assets.Path() + "/BenchList.json", ListScreen);
  Assets::Mount(OpenAssetFolder(assets.Path()));
  const Ref<SceneObject> screen = Scene::Load(Assets::Load<SceneObject>("BenchList"));
  const Ref<SceneObject> items = screen->Find("List/Viewport/Items");
  const Ref<SceneObject> row = items->Children().front();
  for (int64_t held = 1; held < state.range(0); ++held) row->Instantiate(items);
  host.Step();
  for (auto _ : Measured(state)) {
    row->Instantiate(items);
    Layout::RebuildAllMarked();
  }
  if (items->GetRect()->Size().Y < 40 * static_cast<float>(state.range(0)))
    state.SkipWithError(Format("The list is {} high", items->GetRect()->Size().Y).c_str());
}

BENCHMARK(ListGrow)->Arg(5000)->Arg(500)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
