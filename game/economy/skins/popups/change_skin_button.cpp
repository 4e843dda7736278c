#include "game/economy/skins/popups/change_skin_button.h"

#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/other_messages.h"
#include "game/economy/skins/popups/skin_popup_commands.h"
#include "game/economy/skins/skin_utility.h"

namespace Tidewell {

REGISTER_STORED(ChangeSkinButton);

void ChangeSkinButton::Setup(const std::string& targetItemUid) {
  const std::string uid = targetItemUid.empty() ? _itemUid : targetItemUid;
  const bool hasSkins = SkinUtility::HasOverrideSkins(uid);
  _content->SetActive(hasSkins);
  if (hasSkins) Message::Other::Event::Publish("ChangeSkinEvent.SHOW_ARROW_AT_BUT_SKIN");
  _click = _button->OnClick.Subscribe([uid] { return ShowSkinChangePopupCommand{uid}.Execute(); });
}

}  // namespace Tidewell
