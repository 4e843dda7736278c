/*
 * Shows the start screen and makes the launch wait for its play button. The process announces the
 * screen, gives the model a background and a Play callback, then awaits a task which that callback
 * completes. The popup loads the background on its own and turns its loading icon on and off by
 * the model's ShowLoading event.
 */
#include "game/ui/popups/first_launch/first_start_popup.h"

#include "base/async/task_source.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/events/start_screen_event_type.h"
#include "game/core/processes/base_process.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

class FirstStartPopup final : public BaseUiElement<FirstStartPopupModel> {
  void OnShow() override {
    EngineEvents() += _playButton->OnClick.Subscribe(this, &FirstStartPopup::Play);
    UpdateBackground().Forget();
    EngineEvents() += Model()->ShowLoading.Subscribe(_loadingIcon, &SceneObject::SetActive);
    // Hidden at first, until ShowLoading is raised with true.
    _loadingIcon->SetActive(false);
  }

  Task<> UpdateBackground() {
    const auto background = co_await Load<SceneObject>(Model()->BackgroundReference);
    // The popup may be closed before the background has loaded, so nothing is instantiated under a
    // dead owner. It goes in first among the owner's children.
    if (IsAlive()) background->Instantiate(Owner())->SetAsFirstSibling();
  }

  void Play() {
    if (Model()->Play) Model()->Play();
    Hide();
  }

  Ref<Button> _playButton;
  Ref<SceneObject> _loadingIcon;

  STORED(FirstStartPopup, BaseUiElement, _playButton, _loadingIcon);
};

// Shows the start screen, and holds its list until the player presses play.
class FirstLaunchPopupProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    SendLoadingMessage(false);
    Message::Other::StartScreenEvent::Publish(StartScreenEventType::Shown);
    const TaskSource<> played;
    const auto model = New<FirstStartPopupModel>();
    model->BackgroundReference = _backgroundReference;
    // The lambda holds its own copy of the source, yet completing it ends the wait on the
    // process's copy below.
    model->Play = [played] {
      Message::Other::StartScreenEvent::Publish(StartScreenEventType::StartClick);
      played.Complete();
    };
    co_await ShowElementCommand(model, true).Execute();
    // Showing the popup is awaited apart from the press, and the loading message is sent again
    // only after both.
    co_await played.GetTask();
    SendLoadingMessage(true);
  }

  AssetReference _backgroundReference;

  STORED(FirstLaunchPopupProcess, BaseProcess, _backgroundReference);
};

REGISTER_STORED(FirstStartPopup);
REGISTER_STORED(FirstLaunchPopupProcess);

}  // namespace Tidewell
