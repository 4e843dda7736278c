#include "engine/render/sprite.h"
#include "game/events/photo_hunt/photo_hunt_popups.h"
#include "game/narrative/actions/show_popup_action.h"
#include "game/narrative/triggers/popup_info_base_trigger.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

// Opens the island album with the frames that the quest has opened so far.
class ShowPhotoHuntBoardAction final : public ShowPopupAction {
  void OnRun(const Ref<SharedData>&) override {
    const auto model = New<PhotoHuntBoardPopupModel>();
    model->PhotoHuntBoardElementInfos = _photoHuntBoardElementInfos;
    model->WaitPhotoReward = _waitPhotoReward;
    ShowElementCommand(model, true).Execute().Forget();
  }

  bool _waitPhotoReward = false;
  std::vector<PhotoHuntBoardElementInfo> _photoHuntBoardElementInfos;

  STORED(ShowPhotoHuntBoardAction, ShowPopupAction, _waitPhotoReward, _photoHuntBoardElementInfos);
};

// The dial of a photo spot has opened, or closed, or either.
class PopupPhotoHuntTrigger final : public PopupInfoBaseTrigger {
public:
  PopupPhotoHuntTrigger(bool checkOpenEvent = true, bool checkClosedEvent = false)
      : PopupInfoBaseTrigger(checkOpenEvent, checkClosedEvent) {}

private:
  void CheckAndRise(const Ref<IUiElementModel>& model) override {
    if (As<PhotoHuntPopupModel>(model)) Raise();
  }

  STORED(PopupPhotoHuntTrigger, PopupInfoBaseTrigger);
};

REGISTER_STORED(ShowPhotoHuntBoardAction);
REGISTER_STORED(PopupPhotoHuntTrigger);

}  // namespace Tidewell
