#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/duration_text.h"
#include "game/core/time/i_time_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/chat/ui/chat_proxy.h"
#include "game/social/chat/ui/message_list_item.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/player_extensions.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {
namespace {

constexpr char MomentKey[] = "clans.chat.moment";

Ref<ChatProxy> ProxyOf(const MessageListItemModel& model) {
  const Ref<ChatPopupModel> popup = model.PopupModel.Lock();
  return popup ? popup->ChatProxy.Lock() : nullptr;
}

}  // namespace

Task<> TextMessageItem::OnCreateElement() {
  co_await MessageListItem::OnCreateElement();
  _role->SetLocalizationKey(GetMemberRole());
  const DateTime created = DateTime::FromUnixSeconds(Model()->Message->CreationTime());
  // Under a minute the age reads "a moment ago" rather than "0 m ago".
  _timestamp->AddContextTag({"time", [created] {
                               const TimeSpan age = ITimeService::Now() - created;
                               return age < 1min ? LocalizationUtility::Localize(MomentKey)
                                                 : LocalizationUtility::Durations().ToLocalizedTimeStringShort(age);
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
  return ClanRoleExtensions::GetLocalizationKey(clan->GetMemberRole(author));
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

// A part of the emblem that the clan's regatta places have unlocked: a shape, or a symbol shown on a plain shape.
class EmblemUnlockItem final : public MessageListItem {
  Task<> OnCreateElement() override {
    co_await MessageListItem::OnCreateElement();
    const Ref<NeighborhoodConfig> config =
        co_await Global::Config::Manager::LoadNeighborhoodConfig().WithToken(Token());
    _fakeShape->Owner()->SetActive(false);
    const auto message = As<EmblemUnlockMessage>(Model()->Message);
    const std::string type = message ? message->EmblemPartType : "";
    const auto index = static_cast<int32_t>(static_cast<uint32_t>(message ? message->EmblemPartCode : 0));
    const Ref<ClanIconConfig> parts = config->IconConfig();
    if (type == "shapes" && parts) {
      if (!Show(parts->Shapes(), index))
        Log::Error(Format("{0} Error emblem shape part index: {1}", "EmblemUnlockItem", index));
    } else if (type == "icons" && parts) {
      if (!Show(parts->Symbols(), index))
        Log::Error(Format("{0} Error emblem symbol part index: {1}", "EmblemUnlockItem", index));
      _fakeShape->Owner()->SetActive(true);
    } else {
      Log::Error("Not handled emblem part type: " + type);
    }
  }

  // An index outside the list shows its nearest part, and is false; an empty list leaves the template's picture.
  bool Show(const std::vector<Ref<Sprite>>& sprites, int32_t index) {
    if (sprites.empty()) return true;
    const int32_t clamped = std::clamp(index, 0, static_cast<int32_t>(sprites.size()) - 1);
    _emblemPreview->SetOverrideSprite(sprites[static_cast<size_t>(clamped)]);
    return clamped == index;
  }

  Ref<Image> _emblemPreview;
  Ref<Image> _fakeShape;

  STORED(EmblemUnlockItem, MessageListItem, _emblemPreview, _fakeShape);
};

REGISTER_STORED(MessageListItem);
REGISTER_STORED(EmblemUnlockItem);
REGISTER_STORED(TextMessageItem);
REGISTER_STORED(PlayerMessageItem);
REGISTER_STORED(MemberMessageItem);
REGISTER_STORED(SystemMessageItem);
REGISTER_STORED(NicknameChangedItem);

}  // namespace Tidewell
