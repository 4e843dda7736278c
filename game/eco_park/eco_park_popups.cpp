#include "engine/canvas/controls/button.h"
#include "game/eco_park/eco_park_daily_quests_popup_model.h"
#include "game/narrative/actions/show_popup_action.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {
namespace {

// The dovecote's popup of the eco park's daily quests, whose button goes to the park.
class EcoParkDailyQuestsPopup final : public BaseUiElement<EcoParkDailyQuestsPopupModel> {
  void OnShow() override {
    if (_toEcoParkButton)
      EngineEvents() += _toEcoParkButton->OnClick.Subscribe(this, &EcoParkDailyQuestsPopup::OnToEcoParkButtonClick);
  }

  void OnToEcoParkButtonClick() {
    if (Model()->ToEcoParkAction) Model()->ToEcoParkAction();
  }

  Ref<Button> _toEcoParkButton;

  STORED(EcoParkDailyQuestsPopup, BaseUiElement, _toEcoParkButton);
};

// The announcement of the eco park; its template says all of it.
class EcoParkAnnouncementPopupModel final : public BaseUiElementModel {};

class EcoParkAnnouncementPopup final : public BaseUiElement<EcoParkAnnouncementPopupModel> {
  STORED(EcoParkAnnouncementPopup, BaseUiElement);
};

// Shows the announcement, and runs its on-hide actions once it closes.
class ShowEcoParkAnnouncementAction final : public ShowPopupAction {
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    if (_popupViewReference.IsSet()) assets.push_back(AssetUid(_popupViewReference));
    return assets;
  }

  void OnRun(const Ref<SharedData>&) override {
    const auto model = New<EcoParkAnnouncementPopupModel>();
    model->OnHide = [self = Ref<ShowEcoParkAnnouncementAction>(this)] { self->RunOnHideActions(); };
    ShowElementCommand(model, true, _popupViewReference).ComingByItself().Execute().Forget();
  }

  AssetReference _popupViewReference;

  STORED(ShowEcoParkAnnouncementAction, ShowPopupAction, _popupViewReference);
};

}  // namespace

REGISTER_STORED(EcoParkDailyQuestsPopup);
REGISTER_STORED(EcoParkAnnouncementPopup);
REGISTER_STORED(ShowEcoParkAnnouncementAction);

}  // namespace Tidewell
