#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class ChatMessage;
class ChatPopupModel;
class TextTarget;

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

// An item that a member wrote: the author's rank and the message's age.
class TextMessageItem : public MessageListItem {
protected:
  Task<> OnCreateElement() override;

  // The author's rank in the player's clan, as a text key.
  std::string GetMemberRole() const;
  static const std::string& TextOf(const Ref<ChatMessage>& message);

  Ref<TextTarget> _role;
  Ref<TextTarget> _timestamp;

  STORED(TextMessageItem, MessageListItem, _role, _timestamp);
};

}  // namespace Tidewell
