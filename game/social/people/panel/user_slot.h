#pragma once

#include <functional>
#include <string>

#include "base/async/busy_flag.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class Image;
class IPlayer;
class MarkTarget;
class SceneObject;
class Sprite;
class TextTarget;

// One player in a tab of the people bar, or a slot that invites a friend to the game.
struct UserSlotModel final : BaseUiElementModel {
  Ref<IPlayer> User;  // None on an invite slot.
  // With the slot's player id (empty when none) and the slot.
  std::function<void(const std::string&, const Ref<IUiElement>&)> Clicked;
  bool GiftStickerEnabled = false;  // The sticker shows while the player holds a gift.
  bool InviteUser = false;
};

class UserSlot final : public BaseUiElement<UserSlotModel> {
public:
  static constexpr char BOT_SLOT_MARK[] = "bot_user_slot";

  void Reload();
  Task<> SetupBotUserSlot();

private:
  Task<> OnCreateElement() override;
  void OnModelUpdated() override;
  void OnHide() override;
  void OnClicked();
  void OnPlayerLoaded();
  Task<> UpdatePlayer(Ref<IPlayer> player);
  void Unbind();

  Ref<Image> _image;
  Ref<Sprite> _defaultAvatarBackground;
  Ref<Sprite> _inviteAvatar;
  Ref<TextTarget> _userName;
  Ref<SceneObject> _inviteText;
  Ref<TextTarget> _level;
  Ref<SceneObject> _levelIcon;
  Ref<SceneObject> _loadingIndicator;
  Ref<Button> _button;
  Ref<SceneObject> _corvelSticker;
  Ref<MarkTarget> _markTarget;

  Ref<IPlayer> _player;
  Subscription _playerLoaded;

  STORED(UserSlot, BaseUiElement, _image, _defaultAvatarBackground, _inviteAvatar, _userName, _inviteText, _level,
         _levelIcon, _loadingIndicator, _button, _corvelSticker, _markTarget);
};

namespace UserSlotExtensions {

// A model of a slot that invites a friend to the game.
Ref<UserSlotModel> CreateInviteModel(const Ref<UserSlot>& slot);
void SetupInviteModel(const Ref<UserSlot>& slot);
// Shares the invitation and the game's store link through the platform's share sheet.
Task<> InviteOrLogin();

}  // namespace UserSlotExtensions

}  // namespace Tidewell
