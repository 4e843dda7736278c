#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class ChatMessage;
class ChatPopupModel;

// One message of the chat's list, and the popup it stands in.
class MessageListItemModel final : public BaseUiElementModel {
public:
  Ref<ChatMessage> Message;
  Weak<ChatPopupModel> PopupModel;
};

// The base of the chat's items; each fills itself in from its message once, when it is made.
class MessageListItem : public BaseUiElement<MessageListItemModel> {
  STORED(MessageListItem, BaseUiElement);
};

}  // namespace Tidewell
