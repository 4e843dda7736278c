/*
 * Draws one slot as either an invitation or a player's picture, name and level. Creation and model
 * updates lead to Reload, which subscribes to the player's load event and draws at once, so a slot
 * shows what is known now and is redrawn when the event fires. The bot's name and the gift sticker
 * come from awaited work, whose results are applied only after checking that the slot still shows
 * the player concerned.
 */
#include "game/social/people/panel/user_slot.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/mobile/social_sdk.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/account/facebook_service.h"
#include "game/social/people/bot_state_config.h"
#include "game/social/people/gifts/friends_location_gift_provider.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

Task<> UserSlot::OnCreateElement() {
  EngineEvents() += _button->OnClick.Subscribe(this, &UserSlot::OnClicked);
  if (const auto& model = Model()) {
    if (model->InviteUser) {
      _image->SetOverrideSprite(_inviteAvatar);
      if (_inviteText) _inviteText->SetActive(true);
      _loadingIndicator->SetActive(false);
      _levelIcon->SetActive(false);
      _level->SetText("");
      _userName->SetText("");
      if (_corvelSticker) _corvelSticker->SetActive(false);
    } else {
      if (_inviteText) _inviteText->SetActive(false);
      _levelIcon->SetActive(false);
      Reload();
      SetupBotUserSlot().Forget();
    }
  }
  return BaseUiElement::OnCreateElement();
}

void UserSlot::OnModelUpdated() {
  BaseUiElement::OnModelUpdated();
  Reload();
}

void UserSlot::OnHide() {
  Unbind();
  BaseUiElement::OnHide();
}

// Dropping the subscription together with the player keeps a late load event from redrawing the
// slot. Because _player is then null, the next Reload of a model with a user subscribes again.
void UserSlot::Unbind() {
  _playerLoaded = {};
  _player = nullptr;
}

void UserSlot::Reload() {
  const auto& model = Model();
  if (!model || !model->User) {
    // An invite slot has no user either; leaving early keeps its invite picture from being
    // replaced by the default background.
    if (model && model->InviteUser) return;
    _image->SetOverrideSprite(_defaultAvatarBackground);
    _userName->SetText("");
    _level->SetText("");
    _levelIcon->SetActive(false);
    return;
  }
  // The same player keeps its subscription, but is still redrawn below.
  if (model->User != _player) {
    Unbind();
    _player = model->User;
    _playerLoaded = _player->OnLoaded().Subscribe(this, &UserSlot::OnPlayerLoaded);
  }
  OnPlayerLoaded();
}

void UserSlot::OnPlayerLoaded() {
  if (!_player) return;
  _loadingIndicator->SetActive(!_player->Loaded());
  UpdatePlayer(_player).Forget();
}

// The player is taken by value so that this coroutine holds its own reference across the await.
Task<> UserSlot::UpdatePlayer(Ref<IPlayer> player) {
  _loadingIndicator->SetActive(!player->Loaded());
  _level->SetText(Format("{}", player->Level()));
  // At level 0 the text reads "0" and its icon is hidden.
  _levelIcon->SetActive(player->Level() > 0);
  const Ref<Sprite> avatar = player->Avatar();
  _image->SetOverrideSprite(avatar ? avatar : _defaultAvatarBackground);
  // On a slot marked for the bot, the name is a localization key set by SetupBotUserSlot; writing
  // FirstName here would replace it.
  const auto& marks = _markTarget->Marks();
  // Another player's name is their own text, shown as it stands.
  if (std::ranges::find(marks, BOT_SLOT_MARK) == marks.end()) _userName->SetText(player->FirstName().value_or(""));

  if (!Model() || !Model()->GiftStickerEnabled || !_corvelSticker) co_return;
  const std::vector<std::string> owners = co_await GetPlayersWithGiftCommand().Execute();
  // The slot may have been hidden or given another player during the await, and the answer belongs
  // to the player asked about.
  if (!IsAlive() || player != _player) co_return;
  _corvelSticker->SetActive(std::ranges::find(owners, player->Id()) != owners.end());
}

Task<> UserSlot::SetupBotUserSlot() {
  const auto bot = co_await Global::Config::LoadBotStateConfig();
  const auto& model = Model();
  if (!IsAlive() || !model || !model->User || model->User->Id() != BotStateConfig::BotStateId) co_return;
  _userName->SetLocalizationKey(bot->FirstNameKey());
  // From here on UpdatePlayer leaves the name alone, whichever load event arrives.
  _markTarget->AddMark(BOT_SLOT_MARK);
}

void UserSlot::OnClicked() {
  const auto& model = Model();
  if (!model || !model->Clicked) return;
  model->Clicked(_player ? _player->Id() : std::string(), Ref<IUiElement>(this));
}

namespace UserSlotExtensions {

Ref<UserSlotModel> CreateInviteModel(const Ref<UserSlot>&) {
  const auto model = New<UserSlotModel>();
  model->InviteUser = true;
  model->Clicked = [](const std::string&, const Ref<IUiElement>&) { InviteOrLogin().Forget(); };
  return model;
}

Task<> InviteOrLogin() {
  const std::string subject = LocalizationUtility::Localize("fb.invite.message");
  const std::string& link = Global::Config::StoreLink();
  // Without a store link, no share sheet opens.
  if (link.empty()) co_return;
  LocalizeShareSheet();
  ShareSheet::Share(subject, link);
  co_return;
}

void SetupInviteModel(const Ref<UserSlot>& slot) { slot->SetModel(CreateInviteModel(slot)); }

}  // namespace UserSlotExtensions

REGISTER_STORED(UserSlot);

}  // namespace Tidewell
