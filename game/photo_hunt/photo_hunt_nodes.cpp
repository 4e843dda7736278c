#include <algorithm>

#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/actions/show_popup_action.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/triggers/popup_info_base_trigger.h"
#include "game/photo_hunt/photo_hunt_popups.h"
#include "game/photo_hunt/photo_hunt_state.h"
#include "game/photo_hunt/photo_hunt_trait.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

// Opens the island album with the frames that the quest has opened, and those of every other photo already taken:
// the spots open by level alone, so the flamingos may well be photographed before the turtles' page of the album.
// One that waits for the photo's reward opens once the reward's experience has been counted and whatever popup of
// the level it brought (a gift on the way, the next level) has gone, so that it neither comes first nor gives way to
// them.
class ShowPhotoHuntBoardAction final : public ShowPopupAction {
  void OnRun(const Ref<SharedData>&) override {
    const auto model = New<PhotoHuntBoardPopupModel>();
    model->PhotoHuntBoardElementInfos = _photoHuntBoardElementInfos;
    for (auto& info : model->PhotoHuntBoardElementInfos)
      if (!info.Opened() && PhotoTaken(info.ConsumableUid())) {
        info.SetOpened(true);
        info.SetPlayOpenAnimation(false);  // It was seen coming in when it was taken.
      }
    model->WaitPhotoReward = _waitPhotoReward;
    Show(model).Forget();
  }

  // A frame stands for the spot of its uid; its photo is taken once that spot's hunt is over and its photo collected.
  static bool PhotoTaken(const std::string& uid) {
    const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
    if (!items || uid.empty()) return false;
    return std::ranges::any_of(items->TryGetLocationItems(uid), [](const Ref<ILocationItem>& item) {
      return item && item->TryGetTrait<IPhotoHuntTrait>() && !As<PhotoHuntableItemState>(item->RawState()) &&
             PhotoHuntableItemState::CheckCompletion(*item);
    });
  }

  static Task<> Show(Ref<PhotoHuntBoardPopupModel> model) {
    const CancellationToken session = Session::Token();
    if (model->WaitPhotoReward && !co_await SafeAwait(LevelPopupsGone(session), session)) co_return;
    co_await SafeAwait(ShowElementCommand(model, true).Execute(), session);
  }

  // The grant of the photo's experience reaches the level's popups within a frame.
  static Task<> LevelPopupsGone(CancellationToken token) {
    co_await NextFrame(token);
    co_await WaitUntil(
        [] {
          const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
          return !levels || !levels->IsPopupDelayed();
        },
        token);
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

// The photos one after another: closing one shows the next, and the last one's close runs the complete actions.
class ShowPhotosAction final : public BaseAction, public virtual IReflexHolder {
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssetsOf(assets, _completeActions);
    return assets;
  }

  void ForceStop() override { ReflexExtensions::DeinitRecursively(_completeActions); }

  // Each run walks the photos with an index of its own.
  void OnRun(const Ref<SharedData>&) override { ShowPhoto(Ref<ShowPhotosAction>(this), 0); }

  static void ShowPhoto(Ref<ShowPhotosAction> self, size_t index) {
    if (index >= self->_photoSprites.size()) {
      for (const auto& action : self->_completeActions) {
        action->Initialize();
        action->Run();
      }
      return;
    }
    const auto model = New<PhotoPopupModel>();
    model->PhotoSprite = self->_photoSprites[index];
    model->OnHide = [self, next = index + 1] { ShowPhoto(self, next); };
    // The next photo is asked for while the last one is still closing.
    ShowElementCommand(model, true).ExecuteAfterOthers().Forget();
  }

  std::vector<Ref<Sprite>> _photoSprites;
  Actions _completeActions;

  STORED(ShowPhotosAction, BaseAction, _photoSprites, _completeActions);
};

REGISTER_STORED(ShowPhotosAction);
REGISTER_STORED(ShowPhotoHuntBoardAction);
REGISTER_STORED(PopupPhotoHuntTrigger);

}  // namespace Tidewell
