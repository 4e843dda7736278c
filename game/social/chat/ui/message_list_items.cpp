#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/duration_text.h"
#include "game/services/localization/localization_utility.h"
#include "game/services/time/i_time_service.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/chat/ui/chat_proxy.h"
#include "game/social/chat/ui/message_list_item.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/player_extensions.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {
namespace {

Ref<ChatProxy> ProxyOf(const MessageListItemModel& model) {
  const Ref<ChatPopupModel> popup = model.PopupModel.Lock();
  return popup ? popup->ChatProxy.Lock() : nullptr;
}

}  // namespace

Task<> TextMessageItem::OnCreateElement() {
  co_await MessageListItem::OnCreateElement();
  _role->SetLocalizationKey(GetMemberRole());
  const DateTime created = DateTime::FromUnixSeconds(Model()->Message->CreationTime());
  _timestamp->AddContextTag({"time", [created] {
                               return LocalizationUtility::Durations().ToLocalizedTimeStringShort(
                                   std::max(TimeSpan(), ITimeService::Now() - created));
                             }});
}

std::string TextMessageItem::GetMemberRole() const {
  const std::string author = Model()->Message->PlayerId.value_or("");
  if (author.empty()) {
    Log::Error("[Chat.TextMessageItem] Player id is empty!");
    return {};
  }
  const Ref<ChatPopupModel> popup = Model()->PopupModel.Lock();
  const Ref<NeighborhoodModel> clan = popup ? popup->GetNeighborhoodModel() : New<NeighborhoodModel>();
  ClanRole role = ClanRole::Member;
  if (author == clan->AdminId())
    role = ClanRole::Admin;
  else if (std::ranges::find(clan->Elders(), author) != clan->Elders().end())
    role = ClanRole::Elder;
  return ClanRoleExtensions::GetLocalizationKey(role);
}

const std::string& TextMessageItem::TextOf(const Ref<ChatMessage>& message) {
  static const std::string none;
  const auto text = As<TextMessage>(message);
  return text && text->Text ? *text->Text : none;
}

class PlayerMessageItem final : public TextMessageItem {
  Task<> OnCreateElement() override {
    co_await TextMessageItem::OnCreateElement();
    _text->SetText(TextOf(Model()->Message));
  }

  Ref<TextTarget> _text;

  STORED(PlayerMessageItem, TextMessageItem, _text);
};

class MemberMessageItem final : public TextMessageItem {
  Task<> OnCreateElement() override {
    if (!Is<TextMessage>(Model()->Message)) co_return;
    _text->SetText(TextOf(Model()->Message));
    co_await TextMessageItem::OnCreateElement();

    const std::string author = Model()->Message->PlayerId.value_or("");
    if (author.empty()) {
      Log::Error("[Chat.MemberMessageItem] Player id is empty!");
      co_return;
    }
    const Ref<ChatProxy> proxy = ProxyOf(*Model());
    const Ref<IPlayer> player = proxy ? co_await proxy->GetPlayer(author).WithToken(Token()) : nullptr;
    if (!player) Log::Error("[Chat.MemberMessageItem] Player is not found!");
    const std::string name = player ? player->FirstName().value_or("") : "";
    if (name.empty()) Log::Error("[Chat.MemberMessageItem] Player name is empty.");
    _memberName->SetText(name);
  }

  Ref<TextTarget> _text;
  Ref<TextTarget> _memberName;

  STORED(MemberMessageItem, TextMessageItem, _text, _memberName);
};

// A notice: its key, with player ids shown as names and goods' keys as their names. What players wrote goes in as
// it stands.
class SystemMessageItem : public MessageListItem {
public:
  static constexpr std::string_view CONSUMABLE_KEY = "consumable.";

protected:
  Task<> OnCreateElement() override {
    co_await MessageListItem::OnCreateElement();
    co_await Show();
  }

  Task<> Show() {
    const auto message = As<TextMessage>(Model()->Message);
    if (!message) co_return;
    if (message->LocaleParams)
      for (const auto& [key, value] : *message->LocaleParams) {
        const auto [name, shown] = co_await Convert(key, value);
        _text->AddContextTag(LocalizationTag::Plain(name, shown));
      }
    _text->SetLocalizationKey(message->LocaleKey);
  }

  Task<std::pair<std::string, std::string>> Convert(std::string key, std::string value) {
    const Ref<ChatProxy> proxy = ProxyOf(*Model());
    if (key == "player" && proxy) {
      const Ref<IPlayer> player = co_await proxy->GetPlayer(value).WithToken(Token());
      co_return std::pair{key, player && player->FirstName() ? *player->FirstName() : value};
    }
    if (value.find(CONSUMABLE_KEY) != std::string::npos && proxy) {
      std::string cleaned = value;
      for (size_t at; (at = cleaned.find("text://")) != std::string::npos;) cleaned.erase(at, 7);
      co_return std::pair{key, proxy->GetLocalized(cleaned)};
    }
    co_return std::pair{key, value};
  }

  Ref<TextTarget> _text;

  STORED(SystemMessageItem, MessageListItem, _text);
};

// Showing it brings the author's known name up to date.
class NicknameChangedItem final : public SystemMessageItem {
  Task<> OnCreateElement() override {
    if (const Ref<ChatProxy> proxy = ProxyOf(*Model()))
      if (const auto change = As<NicknameChangedMessage>(Model()->Message)) proxy->ChangeNickname(change).Forget();
    return SystemMessageItem::OnCreateElement();
  }

  STORED(NicknameChangedItem, SystemMessageItem);
};

REGISTER_STORED(MessageListItem);
REGISTER_STORED(TextMessageItem);
REGISTER_STORED(PlayerMessageItem);
REGISTER_STORED(MemberMessageItem);
REGISTER_STORED(SystemMessageItem);
REGISTER_STORED(NicknameChangedItem);

}  // namespace Tidewell
