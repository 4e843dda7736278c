/*
 * Places a friend's gift on the farm being visited, tells the player of it and takes the friend
 * off the stored owners when it is collected. Once the level and location item providers have run,
 * the farm's user is looked up among those owners; on a match the item is created, the camera
 * moves to it and a popup opens. The result is both kept and published, so the notice on the
 * visit's screen learns it whether it appears before or after the check. Collection comes in
 * through a command and ends with a message that the list has changed.
 */
#include "game/social/people/gifts/friends_location_gift_provider.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/localization_constants.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/level_commands.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/commands/location_queries.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/people/gifts/friends_gift_config.h"
#include "game/social/people/gifts/friends_gift_messages.h"
#include "game/social/people/gifts/friends_state_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

Task<std::vector<std::string>> GetPlayersWithGiftCommand::Execute(this GetPlayersWithGiftCommand) {
  // Without a model the list is empty, which CreateGift takes as no gift on this farm.
  const auto state = OwnFriendsStateModel();
  co_return state ? state->Ids() : std::vector<std::string>{};
}

Task<> FriendCollectGiftCommand::Execute(this FriendCollectGiftCommand) {
  co_await Session::Provider::Get<IFriendsLocationGiftProvider>()->CollectGift();
}

class FriendsLocationGiftProvider final : public BaseProvider, public IFriendsLocationGiftProvider {
  Task<> OnRun() override {
    _popupModel = New<FriendsGiftPopupModel>();
    // CreateGift asks for the player's level and puts an item on the farm, so both providers are
    // run before it starts.
    co_await Session::Provider::Run<IUserLevelProvider>();
    co_await Session::Provider::Run<ILocationItemsProvider>();
    TryCreateGift();
  }

  void OnRelease() override { _popupModel = nullptr; }

  void TryCreateGift() { CreateGift().Forget(); }

  std::optional<bool> HasGift() const override { return _hasGift; }

  void SetHasGift(bool hasGift) {
    // Kept before it is published, so that a listener that asks HasGift gets the new answer.
    _hasGift = hasGift;
    Message::FriendsGift::VisitGiftChecked::Publish(hasGift);
  }

  // A run that reaches its end reports an answer. When the bracket lists no items or the farm has
  // no free cell, it throws before that, and HasGift stays empty.
  Task<> CreateGift() {
    const std::vector<std::string> owners = co_await GetPlayersWithGiftCommand().Execute();
    if (owners.empty()) co_return SetHasGift(false);
    const std::string townOwner = co_await GetLocationUserIdCommand().Execute();
    const int level = co_await GetCurrentLevelCommand().Execute();
    if (std::ranges::find(owners, townOwner) == owners.end()) co_return SetHasGift(false);

    const GiftsLevelsConfig& bracket = FriendsGiftConfigExtensions::GetGiftConfig(*_config, level);
    if (bracket.CorvelsItems().empty()) throw NotFoundError("The gift bracket lists no gift items");
    const std::string uid = GetRandomItem(bracket.CorvelsItems());
    // Loaded for its start state, in which the item is created below.
    const auto itemConfig = co_await LoadLocationItemConfigCommand<ILocationItemConfig>(uid).Execute();
    // On a cell that no building or tree in front of it hides, as the player has to find it.
    const auto cell = co_await GetRandomFreePositionCommand{.CellMask = _config->CellMask(), .InView = true}.Execute();
    if (!cell) throw NotFoundError("The farm has no free cell for a gift");

    CreateLocalLocationItemCommand{.Uid = uid, .AxialPosition = *cell, .StateId = itemConfig->StartStateId()}
        .Execute()
        .Forget();
    // The gift may stand anywhere on the farm: the camera brings it into view behind the popup that tells of it.
    FocusCameraCommand{.Target = *cell}.Execute().Forget();
    SetHasGift(true);
    // A release during the waits above drops the model, and then no popup is shown.
    if (!_popupModel) co_return;
    // Set before the popup is shown, as the popup reads the uid when its element is created.
    _popupModel->GiftItemUid = uid;
    ShowElementCommand(_popupModel, true).Execute().Forget();
  }

  Task<> CollectGift() override {
    const std::string townOwner = co_await GetLocationUserIdCommand().Execute();
    // The player's own list, which a visit reaches past the visited farm's models.
    const auto state = OwnFriendsStateModel();
    if (!state) throw NotFoundError("The player has no friends' gifts");
    std::vector<std::string> ids = state->Ids();
    // Removes each entry equal to the owner's id: of a, b and c, a visit to b leaves a and c. An
    // id that is not listed changes nothing.
    std::erase(ids, townOwner);
    state->SetIds(ids);
    // The local reference keeps the model through the wait, even if a release empties the field
    // meanwhile.
    if (const auto popup = _popupModel) co_await HideElementCommand(popup).Execute();
    // Published after the shorter list is stored, as HelpTab reads that list again on this
    // message.
    Message::FriendsGift::FriendsGiftUpdated::Publish();
  }

  Ref<FriendsGiftConfig> _config;
  Ref<FriendsGiftPopupModel> _popupModel;
  // Empty until a check has come to an answer, which keeps "not known yet" apart from "no gift".
  std::optional<bool> _hasGift;

  STORED(FriendsLocationGiftProvider, BaseProvider, _config);
};

// Its text names the gift where it says "{item}".
class FriendsGiftPopup final : public BaseUiElement<FriendsGiftPopupModel> {
  Task<> OnCreateElement() override {
    const std::string name = LocalizationUtility::Localize(
        Global::Localization::Masks::GetKey(Global::Localization::Masks::TOWN_ITEM_NAME, Model()->GiftItemUid));
    _textTarget->AddContextTag(LocalizationTag("item", name));
    return BaseUiElement::OnCreateElement();
  }

  Ref<TextTarget> _textTarget;

  STORED(FriendsGiftPopup, BaseUiElement, _textTarget);
};

// On the visit's screen: a line that says when the farm holds no gift for the visitor, who has nothing else to do
// there but look around.
class VisitGiftNotice final : public BaseUiElement<BaseUiElementModel> {
  void OnShow() override {
    // A check that ends later arrives by this message; one that ended before is read from the
    // provider below.
    _checked = Message::FriendsGift::VisitGiftChecked::Subscribe(
        this, [this](const Message::FriendsGift::VisitGiftChecked& message) { Show(message.HasGift); });
    const auto provider = Session::Provider::TryGet<IFriendsLocationGiftProvider>();
    const auto hasGift = provider ? provider->HasGift() : std::nullopt;
    // Compared with false on purpose: an answer not known yet is unequal to false and keeps the
    // notice hidden, while a plain negation would show it.
    if (_notice) _notice->SetActive(hasGift == false);
  }

  void OnHide() override { _checked = {}; }

  void Show(bool hasGift) const {
    if (_notice) _notice->SetActive(!hasGift);
  }

  Ref<SceneObject> _notice;
  Subscription _checked;

  STORED(VisitGiftNotice, BaseUiElement, _notice);
};

REGISTER_STORED(FriendsLocationGiftProvider);
REGISTER_STORED(FriendsGiftPopup);
REGISTER_STORED(VisitGiftNotice);

}  // namespace Tidewell
