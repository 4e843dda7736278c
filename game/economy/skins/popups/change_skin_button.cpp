#include "game/economy/skins/popups/change_skin_button.h"

#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/other_messages.h"
#include "game/economy/skins/popups/skin_popup_commands.h"
#include "game/economy/skins/skin_utility.h"

namespace Tidewell {

REGISTER_STORED(ChangeSkinButton);

// A button of no building, as the settings' one, stands for every building that has a look to choose.
void ChangeSkinButton::Setup(const std::string& targetItemUid) {
  const std::string uid = targetItemUid.empty() ? _itemUid : targetItemUid;
  const bool hasSkins =
      uid.empty() ? !SkinUtility::GetAvailableOverrideSkins().empty() : SkinUtility::HasOverrideSkins(uid);
  _content->SetActive(hasSkins);
  if (hasSkins) Message::Other::Event::Publish("ChangeSkinEvent.SHOW_ARROW_AT_BUT_SKIN");
  if (uid.empty())
    _click = _button->OnClick.Subscribe([] { return ShowAllSkinnableItemsCommand{}.Execute(); });
  else
    _click = _button->OnClick.Subscribe([uid] { return ShowSkinChangePopupCommand{uid}.Execute(); });
}

}  // namespace Tidewell
