/*
 * Draws the loading screen's background and percentage from its model, and tells the rest of the
 * game whether such a screen is up. Showing it replaces the background, while a model update reads
 * the progress again and passes it to the label and the fill. LoadingScreenShows searches the UI
 * elements for a handler with this screen's model, through a memo kept in an engine module.
 */
#include "game/ui/popups/loading/game_loading_ui.h"

#include <algorithm>

#include "base/math/scalar.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/loading/progress_components.h"

namespace Tidewell {

class GameLoadingUI final : public BaseUiElement<GameLoadingUIModel> {
  void OnShow() override {
    // Showing the screen again would otherwise stack a second background on the first.
    if (_backObject) _backObject->Destroy();
    _backObject = Model()->BackgroundTemplate->Instantiate(Owner());
    _backObject->SetAsFirstSibling();
  }

  void OnModelUpdated() override {
    const int progress = RoundToInt(Model()->GetProgress());
    // The exchange stores the new number while it compares the old one, so 41.2 followed by 41.4
    // sets the text once. Since _prevProgress starts at 0, a first reading of 0 leaves the label
    // as it is.
    if (textProgress && std::exchange(_prevProgress, progress) != progress) InsertProgress(progress);
    if (fillProgress) fillProgress->UpdateProgress(static_cast<float>(progress));
  }

  void InsertProgress(int progress) const {
    textProgress->SetText(Format("{}%{}", progress, IsBlank(_progressMessage) ? "" : _progressMessage + " "));
  }

  Ref<FillProgress> fillProgress;
  Ref<TextLabel> textProgress;
  std::string _progressMessage;
  Ref<SceneObject> _backObject;
  int _prevProgress = 0;

  STORED(GameLoadingUI, BaseUiElement, fillProgress, textProgress, _progressMessage);
};

REGISTER_STORED(GameLoadingUI);

namespace {

// Asked in every frame, of the many elements of a town.
class LoadingScreenSeen final : public EngineModule {
public:
  HandlersMemo<bool> Shows;

  void Stop() override { Shows.Clear(); }
};

}  // namespace

bool LoadingScreenShows() {
  const auto ui = Session::Service::TryGet<IUiService>();
  return Engine::Module<LoadingScreenSeen>().Shows.Of(
      ui ? ui->ElementsModule() : nullptr, [](IUiElementsModule& elements) {
        const HandlerTest isScreen = [](const Ref<IUiElementHandler>& handler) {
          return Is<GameLoadingUIModel>(handler->Model());
        };
        // Handlers that await destruction are listed apart from the live ones, so both have to be
        // searched.
        return elements.HasHandler(isScreen) || std::ranges::any_of(elements.DestroyPendingHandlers(), isScreen);
      });
}

}  // namespace Tidewell
