/*
 * Clears the effects of the chosen layers, marks those layers released, then hides their elements
 * and waits for pending handlers to be destroyed, in rounds, because closing one element may open
 * another. Each wait has a time limit: when it runs out, an error is logged and the process goes
 * on. The mark and the clearing are repeated after the last round to catch what the hiding set
 * off.
 */
#include <algorithm>

#include "base/text/format.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/lifetime/clearable.h"
#include "game/core/log/log.h"
#include "game/core/processes/base_process.h"
#include "game/core/session/session.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

// Empties some layers of the interface before the scene changes.
class ReleaseUiLayersProcess final : public BaseProcess {
  static constexpr Seconds RELEASE_TIMEOUT = 5s;
  // A popup's closing may open another, and that one's closing a third; a chain longer than this is not waited for.
  static constexpr int HIDE_ROUNDS = 3;

  Task<> OnExecute(Ref<ProcessContext>) override {
    SendLoadingMessage(false, true);
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    if (!elements) co_return;

    ReleaseEffects(*ui);
    // What is still loading for these layers will not show; what closing code opens meanwhile goes the same way.
    elements->MarkLayersReleased(_uiElementLayers);
    // The first round runs even with no elements left, since handlers may still be waiting for
    // their destruction. If both waits run out in all 3 rounds, this takes about 30 seconds of
    // game time.
    for (int round = 0; round == 0 || (round < HIDE_ROUNDS && HasElements(*elements)); ++round) {
      const Task<> hides = HideElements(*elements);
      // Not awaited directly: a timeout then ends only the waiting, not the hiding.
      hides.Forget();
      co_await WaitInTime([hides] { return hides.IsDone(); }, "Hide ui elements");
      co_await WaitInTime([elements] { return elements->DestroyPendingHandlers().empty(); },
                          "Hide pending ui elements");
    }
    elements->MarkLayersReleased(_uiElementLayers);
    // Hiding may have started more.
    ReleaseEffects(*ui);
    SendLoadingMessage(true, true);
  }

  bool HasElements(const IUiElementsModule& elements) const {
    return elements.HasHandler(
        [this](const Ref<IUiElementHandler>& handler) { return Contains(_uiElementLayers, handler->Layer()); });
  }

  Task<> HideElements(IUiElementsModule& elements) const {
    std::vector<Task<>> hides;
    for (const UiElementLayer layer : _uiElementLayers) {
      const auto isOnLayer = [layer](const Ref<IUiElementHandler>& handler) { return handler->Layer() == layer; };
      for (const auto& handler : elements.GetHandlers(isOnLayer))
        hides.push_back(elements.HideElement(handler->Model(), true));
    }
    // One task stands for the hides of all the layers, so a single time limit covers them
    // together.
    return WhenAll(std::move(hides));
  }

  void ReleaseEffects(const IUiService& ui) const {
    for (const auto layerType : {UiElementLayer::EffectLayer, UiElementLayer::OverlayEffectsLayer}) {
      // Effect layers that are not in the list keep their effects.
      const auto layer = Contains(_uiElementLayers, layerType) ? ui.GetLayer(layerType) : nullptr;
      if (!layer) continue;
      for (const auto& effects : layer->Owner()->GetComponentsInChildren<IClearable>()) effects->Clear();
    }
  }

  Task<> WaitInTime(std::function<bool()> isDone, std::string what) {
    const TimeSpan deadline = Time::GameTime() + RELEASE_TIMEOUT;
    if (!isDone()) co_await WaitUntil([isDone, deadline] { return isDone() || Time::GameTime() >= deadline; });
    // Asks the condition and not the clock, so work that ends right at the deadline is no error.
    if (!isDone()) Log::Error(Format("[{}] {} timeout '{}'!", TypeName(), what, RELEASE_TIMEOUT.count()));
  }

  std::vector<UiElementLayer> _uiElementLayers;

  STORED(ReleaseUiLayersProcess, BaseProcess, _uiElementLayers);
};

REGISTER_STORED(ReleaseUiLayersProcess);

}  // namespace Tidewell
