/*
 * Measures single frames of a town of 5000 items while something moves on the screen: the camera
 * alone, the camera with tutorial pointers that follow it, or a tool dragged over the open mine.
 * Each benchmark launches the town, lets it settle and opens what it needs before the measured
 * loop. In the loop, the movement and one step of the host lie between Begin and End of the frame
 * times, which are reported after the last frame.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/frame_times.h"
#include "bench/measured.h"
#include "bench/town/generated_town.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/economy/tools/tool_type.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/mine/mine_field.h"
#include "game/mine/mine_popup.h"
#include "game/mine/mine_views.h"
#include "game/mine/show_mine_popup_command.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/narrative/tutorial/tutorial_finger_model.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {
namespace {

// The camera moves a little every frame, to and fro, as a finger that pans the map.
void Pan(int frame) {
  const auto controller = Session::Service::Get<ICameraService>()->Container()->GetCameraController();
  const Vector3 position = controller->GetCamera()->Owner()->Position();
  // The direction turns every 60 frames: frames 0 to 59 add 0.05 each, about 3 units along X and
  // 1.5 along Y, and frames 60 to 119 take them back. The view so stays near its start however
  // long the run is.
  const float step = (frame / 60) % 2 == 0 ? 0.05f : -0.05f;
  controller->SetPosition({position.X + step, position.Y + step * 0.5f, position.Z});
}

// Frames of the town while the camera pans; with pointers, three arrows over items and a finger on an open sickle
// bubble follow it.
void PanningFrames(benchmark::State& state, bool withPointers) {
  GeneratedTown town(5000);
  town.Launch();
  town.Host.RunFor(5s);
  if (withPointers) {
    const auto items = LocationItemsUtility::Provider()->GetLocationItems();
    int pointers = 0;
    for (const auto& item : items) {
      // The first three items of these kinds get an arrow, numbered from 0, so the pointer ids are
      // distinct.
      if (pointers == 3) break;
      if (item->Uid() != "palm" && item->Uid() != "bench" && item->Uid() != "lantern") continue;
      Message::LocationItem::ShowPointer::Publish(item, "bench_pointer_" + std::to_string(pointers++), 0.0f, "");
    }
    Message::Ui::FingerTutorial::Show::Publish(ToolType::Sickle, nullptr);
    // The ripe field nearest the middle of the view opens its sickle's bubble.
    const Vector2Int middle = Session::Service::Get<ICameraService>()->GetCenterTile();
    Ref<ILocationItem> nearest;
    // The largest value lets the first ripe field win against it, whatever its distance.
    int nearestDistance = INT32_MAX;
    for (const auto& item : items) {
      const auto& contracts = item->Model()->Contracts();
      // A field without contracts is passed over before its first contract is looked at.
      if (item->Uid() != "field" || contracts.empty() || !contracts.front()->Complete) continue;
      const Vector2Int cell = item->Model()->AxialPosition();
      // Distance is counted in steps along the two axes: a field at (4, 7) is 2 + 3 = 5 from a
      // middle at (6, 4). On a tie the field found first stays.
      const int distance = std::abs(cell.X - middle.X) + std::abs(cell.Y - middle.Y);
      if (distance >= nearestDistance) continue;
      nearest = item;
      nearestDistance = distance;
    }
    // With no ripe field in the town there is nothing to click, and the run goes on without an
    // open bubble.
    if (nearest) PerformClickCommand{.View = nearest->ActiveState()->View()}.Execute().Forget();
    town.Host.RunFor(2s);
  }
  // What stands on the screen: the arrows, and the finger on the bubble.
  int arrows = 0;
  int fingers = 0;
  // HasHandler serves as a walk over the handlers here: the predicate counts and answers false, so
  // that no handler ends the search early.
  Session::Service::Get<IUiService>()->ElementsModule()->HasHandler([&](const Ref<IUiElementHandler>& handler) {
    if (Is<TutorialFingerModel>(handler->Model()))
      ++fingers;
    else if (Is<PointerModel>(handler->Model()))
      ++arrows;
    return false;
  });
  // Both counts go out with the timings, so a run whose arrows or finger did not appear can be
  // told from a full one.
  state.counters["arrows"] = arrows;
  state.counters["fingers"] = fingers;
  FrameTimes frames(state);
  int frame = 0;
  for (auto _ : Measured(state)) {
    frames.Begin();
    Pan(frame++);
    town.Host.Step();
    frames.End();
  }
  frames.Report(state);
}

// The town with the mine open over it while a big dynamite is dragged across the rock, a cell a frame: each frame
// moves the tool's highlights, which come from their pool.
void FrameWithMine(benchmark::State& state) {
  GeneratedTown town(5000);
  town.Launch();
  town.Host.RunFor(5s);
  ShowMinePopupCommand().Execute().Forget();
  Ref<MineField> field;
  if (!town.Host.RunUntil(
          [&] {
            Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(
                [&](const Ref<IUiElementHandler>& handler) {
                  // The view is checked as well as the model, since the field is looked up through
                  // the view's scene object.
                  if (Is<MinePopupModel>(handler->Model()) && handler->View())
                    field = handler->View()->GetSceneObject()->GetComponentInChildren<MineField>();
                  return false;
                });
            // The popup may be there before its field has a grid, and the loop below reads tiles
            // from that grid, so the wait is for both.
            return field && field->MineGrid();
          },
          60s))
    throw Error("The mine does not open");
  town.Host.RunFor(2s);
  FrameTimes frames(state);
  int frame = 0;
  for (auto _ : Measured(state)) {
    frames.Begin();
    // The running number goes along a row and then to the next: cell ColumnCount is column 0 of
    // row 1. After the last cell it starts again at the first.
    const int cell = frame++ % (MineGrid::ColumnCount * MineGrid::RowCount);
    const auto tile = field->MineGrid()->GetMineTile(cell % MineGrid::ColumnCount, cell / MineGrid::ColumnCount);
    // Where there is no tile, or its view is not a MineTileView, no new highlight is asked for,
    // but the frame is still stepped and timed.
    if (const auto view = tile ? As<MineTileView>(tile->View) : nullptr)
      field->ShowHighlight(view, MineToolType::BigDynamite);
    town.Host.Step();
    frames.End();
  }
  frames.Report(state);
}

void FramePanning(benchmark::State& state) { PanningFrames(state, false); }
void FramePointers(benchmark::State& state) { PanningFrames(state, true); }

// The fixed count makes each run cover the same path: 3000 frames are 50 stretches of 60, so the
// camera ends about where it began.
BENCHMARK(FramePanning)->Name("Frame/5000/Panning")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithMine)->Name("Frame/5000/Mine")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FramePointers)->Name("Frame/5000/Pointers")->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
