#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/tasks/task_utility.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/tutorial/tutorial_movie_popup_model.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// A short film of how something is done. Its button comes only once the film has had time to be seen.
class TutorialMoviePopup final : public BaseUiElement<TutorialMoviePopupModel> {
  void OnShow() override {
    if (!_button) return;
    _button->Owner()->SetActive(false);
    EngineEvents() += _button->OnClick.Subscribe(this, &TutorialMoviePopup::Hide);
  }

  Task<> OnCreateElement() override {
    ShowButtonLater().Forget();
    Message::Other::TutorialMovieEvent::Publish(true, HeaderKey());
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    Message::Other::TutorialMovieEvent::Publish(false, HeaderKey());
    return {};
  }

  // The element's token ends with its hide, so a button is never shown on a film that is going.
  Task<> ShowButtonLater() {
    const bool waited = co_await TaskUtility::CancellationDelay(FromSeconds(Model()->ShowButtonDelay), Token());
    if (waited && Alive(_button)) _button->Owner()->SetActive(true);
  }

  std::string HeaderKey() const { return _headerText ? _headerText->LocalizationKey() : std::string(); }

  Ref<Button> _button;
  Ref<TextTarget> _headerText;

  STORED(TutorialMoviePopup, BaseUiElement, _button, _headerText);
};

REGISTER_STORED(TutorialMoviePopup);

}  // namespace Tidewell
