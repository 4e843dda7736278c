#include <algorithm>
#include <optional>

#include "base/async/busy_flag.h"
#include "base/async/task_source.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/chat/ui/chat_proxy.h"
#include "game/social/chat/ui/message_list_item.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/rewards/consumable_effect_type.h"
#include "game/ui/rewards/effect_delay.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {
namespace {

Ref<ChatProxy> ProxyOf(const MessageListItemModel& model) {
  const Ref<ChatPopupModel> popup = model.PopupModel.Lock();
  return popup ? popup->ChatProxy.Lock() : nullptr;
}

// Whether the player leads the clan with others: its admin or one of its elders, under any id that leads to the player.
Task<bool> IsLeader(Ref<ChatPopupModel> popup) {
  const Ref<NeighborhoodModel> clan = popup->GetNeighborhoodModel ? popup->GetNeighborhoodModel() : nullptr;
  if (!clan || !clan->IsValid()) co_return false;
  co_return co_await clan->GetMemberRole(popup->PlayerId) != ClanRole::Member;
}

}  // namespace

// A help request: who asks for what, how far the gifts have come, and a button to give one piece, or for its author
// to take what was given once it is full or over.
class ConsumablesRequestItem final : public TextMessageItem {
  Task<> OnCreateElement() override {
    co_await TextMessageItem::OnCreateElement();
    const Ref<ChatPopupModel> popup = Model()->PopupModel.Lock();
    _message = As<ConsumableRequestMessage>(Model()->Message);
    if (!_message || !popup) co_return;
    EngineEvents() += _takeButton->OnClick.Subscribe(this, [this] { OnTakeClick().Forget(); });
    EngineEvents() += _helpButton->OnClick.Subscribe(this, &ConsumablesRequestItem::OnHelpClick);
    _currentHelpersCount = _message->HelpersCount();
    _isPlayersMessage = _message->PlayerId && popup->PlayerId.Equals(*_message->PlayerId);
    _progressBar->SetAndUpdateModel(_progress = New<UiProgressBarModel>());
    _takeButton->Owner()->SetActive(false);
    _helpButton->Owner()->SetActive(false);

    const Ref<ChatProxy> proxy = ProxyOf(*Model());
    if (_isPlayersMessage) {
      _userLabel->SetLocalizationKey("clans.chat.you");
    } else if (proxy) {
      const Ref<IPlayer> author = co_await proxy->GetPlayer(_message->PlayerId.value_or("")).WithToken(Token());
      _userLabel->SetText(author ? author->FirstName().value_or("") : "");
    }
    _reportLabel->SetLocalizationKey("clans.chat.message.requesting");
    co_await UpdateRequestData();
    _isGiftUnsettled = IsGiftUnsettled();
    _isExpired = Expired();
    _isClosed = _message->Closed;
    _isLocked = IsLocked();
    UpdateProgressView();
    SwitchButtons();
    // An idle chat does nothing for it: a poll that changes the request (the gifts of others, settled ones, its close)
    // updates the item's model, the player's own gift ends in its callbacks, and the request's end comes when it is
    // due.
    _follows = true;
    EngineEvents() += Message::Other::UpdateConsumables::Subscribe(this, &ConsumablesRequestItem::OnConsumablesChanged);
    if (!_isExpired) {
      // The request is over from the second of its end on, and says so in the frame in which the clock reaches it. A
      // timer ends 1 ms short of its time, hence the 1 ms more.
      _endTimer = Timer::Create(ITimeService::Until(DateTime::FromUnixSeconds(_message->RequestEndTime)) + 1ms,
                                Repeat::No, AutoStart::No);
      EngineEvents() += _endTimer->CompletedEvent.Subscribe(this, [this](Ref<Timer>) { Follow(); });
      _endTimer->Start();
    }
  }

  Task<> OnDestroyElement() override {
    if (const auto timer = std::exchange(_endTimer, nullptr)) timer->Release();
    return TextMessageItem::OnDestroyElement();
  }

  Task<> UpdateRequestData() {
    if (_message->Consumable.empty()) {
      Log::Error("[Chat.ConsumablesRequestItem] Consumable uid is empty.");
      co_return;
    }
    _requestedItemConfig = co_await TryLoadConsumableConfigCommand<ItemConsumableConfig>(_message->Consumable)
                               .Execute()
                               .WithToken(Token());
    if (!_requestedItemConfig) {
      Log::Error("[Chat.ConsumablesRequestItem] Consumable config is not found.");
      co_return;
    }
    _targetAmount = _message->TargetAmount;
    _icon->SetSprite(_requestedItemConfig->Icon());
    // A gift pays the good's sell price and its order experience.
    if (_paysCoins) _paysCoins->SetText(Format("+{0}", _requestedItemConfig->SellPrice()));
    if (_paysExperience) {
      _paysExperience->SetText(Format("+{0}", _requestedItemConfig->OrderExperience()));
      if (const auto row = _paysExperience->Owner()->Parent())
        row->SetActive(RewardWorthShowing(Global::Config::Consumable::GetExperienceConfig()->Uid()));
    }
  }

  void OnModelUpdated() override {
    if (_follows) Follow();
  }

  // What a poll, a gift, the request's end or the chat's lock may have changed.
  void Follow() {
    const bool expired = Expired();
    const bool unsettled = IsGiftUnsettled();
    const bool locked = IsLocked();
    if (_message->HelpersCount() == _currentHelpersCount && expired == _isExpired && unsettled == _isGiftUnsettled &&
        _message->Closed == _isClosed && locked == _isLocked)
      return;
    _isLocked = locked;
    _isClosed = _message->Closed;
    _isExpired = expired;
    _isGiftUnsettled = unsettled;
    _currentHelpersCount = _message->HelpersCount();
    UpdateProgressView();
    SwitchButtons();
  }

  // What the player holds of the good moves with every gift, harvest and sale, also while the request stands still.
  void OnConsumablesChanged(const Message::Other::UpdateConsumables& update) {
    if (std::ranges::any_of(update.Consumables, [this](const auto& change) {
          return change.Config && change.Config->Uid() == _message->Consumable;
        }))
      UpdateHeldCount();
  }

  void UpdateHeldCount() {
    // A request that stands no more says so in place of what the player holds.
    if (const char* reason = ClosedReason()) {
      _leftText->SetLocalizationKey(reason);
      return;
    }
    _leftText->AddContextTag(
        {"number", LocalizationUtility::ToGroupedString(ConsumableUtility::GetConsumableCount(_message->Consumable))});
    _leftText->SetLocalizationKey("clans.chat.request.you_have");
  }

  // A gift is unsettled while its step runs, and after it while the state still holds it. The hold is written and
  // dropped only while a step runs, so the state is read when a step begins or ends, not at every frame.
  bool IsGiftUnsettled() {
    const Ref<ChatProxy> proxy = ProxyOf(*Model());
    if (_isPlayersMessage || !proxy) return false;
    const bool underWay = proxy->IsGiftUnderWay(_message->ServerId);
    if (!_isGiftHeld.has_value() || underWay != _wasGiftUnderWay) {
      _wasGiftUnderWay = underWay;
      _isGiftHeld = !underWay && proxy->IsGiftHeld(_message->ServerId);
    }
    return underWay || *_isGiftHeld;
  }

  const char* ClosedReason() const {
    if (_isPlayersMessage || _message->Taken) return nullptr;
    if (_message->Closed) return "clans.chat.help.gone";
    if (_refused) return "clans.chat.help.full";
    return nullptr;
  }

  bool Expired() const { return ITimeService::Now().UnixSeconds() >= _message->RequestEndTime; }
  bool IsLocked() const {
    const Ref<ChatPopupModel> popup = Model()->PopupModel.Lock();
    return !popup || popup->IsLocked();
  }
  bool HelpsNotEnough() const { return _message->HelpersCount() < _targetAmount; }

  void UpdateProgressView() {
    _progressText->SetText(LocalizationUtility::ToGroupedFraction(_message->HelpersCount(), _targetAmount));
    _progress->SetNormalizedValue(_targetAmount > 0 ? static_cast<float>(_message->HelpersCount()) / _targetAmount : 0);
    UpdateHeldCount();
  }

  void SwitchButtons() {
    if (_message->Taken) return;
    if (_isPlayersMessage) {
      _takeButton->Owner()->SetActive(!_isLocked && !_taking.IsBusy() && !_message->Closed &&
                                      (_isExpired || !HelpsNotEnough()));
      return;
    }
    // A request that has become full takes no more: a piece given to it would never reach its author.
    const bool canHelp = !_isLocked && HelpsNotEnough() && !_isGiftUnsettled && !_refused && !_message->Closed;
    _helpButton->Owner()->SetActive(canHelp);
    if (_pays) _pays->SetActive(canHelp && _requestedItemConfig);
  }

  void OnHelpClick() {
    _helpButton->Owner()->SetActive(false);
    if (_pays) _pays->SetActive(false);
    Message::Neighborhood::ConsumablesGive::Publish(Model()->PopupModel.Lock()->GetNeighborhoodModel()->Id(),
                                                    _requestedItemConfig, 1, _message->TargetAmount);
    const Ref<ChatProxy> proxy = ProxyOf(*Model());
    if (!proxy) return;
    // The gift may end after the chat has closed, or as the game ends, which cancels it: a line destroyed meanwhile
    // shows nothing more.
    proxy->Help(_message,
                Bind(this,
                     [this] {
                       if (!IsAlive()) return;
                       Follow();
                       UpdateProgressView();
                       SwitchButtons();
                       ShowGiftPaid();
                     }),
                Bind(this, [this](std::exception_ptr failure) {
                  if (!IsAlive()) return;
                  SayWhyRefused(failure);
                  Follow();
                  SwitchButtons();
                }));
  }

  // A request that turned the gift down takes no more, or the player no longer gives to it, and is told why at its
  // button; the piece has come back. Any other failure has been reported on its way.
  void SayWhyRefused(std::exception_ptr failure) {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const ChatGiftRefused& refused) {
      const char* why = "clans.chat.help.gone";
      switch (refused.GetReason()) {
        case ChatGiftRefused::Reason::Full:
          _refused = true;
          why = "clans.chat.help.full";
          break;
        case ChatGiftRefused::Reason::Gone:
          _message->Closed = true;
          break;
        case ChatGiftRefused::Reason::NotMember:
          why = "clans.chat.help.not_member";
          break;
      }
      _isClosed = _message->Closed;
      UpdateHeldCount();
      const Rect button = _helpButton->Owner()->GetRect()->WorldRect();
      ShowUiFlyingTextCommand(why, Vector3(button.Center().X, button.Center().Y, _helpButton->Owner()->Position().Z))
          .Execute()
          .Forget();
    } catch (...) {
    }
  }

  // What the gift earned flies from its button, and the given piece drops from it. The command has granted both.
  void ShowGiftPaid() const {
    if (!_requestedItemConfig || !_helpButton) return;
    const Rect button = _helpButton->Owner()->GetRect()->WorldRect();
    const Vector3 from(button.Center().X, button.Center().Y, _helpButton->Owner()->Position().Z);
    std::vector<Ref<IItemConsumableAttachment>> paid{
        New<ItemConsumableAttachment>(Global::Config::Consumable::GetCoinConfig(), _requestedItemConfig->SellPrice())};
    const auto experience = Global::Config::Consumable::GetExperienceConfig();
    if (RewardWorthShowing(experience->Uid()))
      paid.insert(paid.begin(), New<ItemConsumableAttachment>(experience, _requestedItemConfig->OrderExperience()));
    EffectUtility::CreateOverlayConsumableEffects(from, paid);
    Message::Effect::Consumable::Begin::Publish(_requestedItemConfig, 1, from, EffectDelay{}, nullptr,
                                                ConsumableEffectType::OverlayDropDown, false);
  }

  // A take that fails leaves the button for another try.
  Task<> OnTakeClick() {
    const Ref<ConsumablesRequestItem> self(this);
    const Rect button = _takeButton->Owner()->GetRect()->WorldRect();
    const Vector3 from(button.Center().X, button.Center().Y, _takeButton->Owner()->Position().Z);
    const bool taken = co_await Take();
    if (!IsAlive()) co_return;
    const Ref<ChatPopupModel> popup = Model()->PopupModel.Lock();
    // What was gathered flies from the button.
    if (taken && _requestedItemConfig && _message->HelpersCount() > 0)
      EffectUtility::CreateOverlayConsumableEffects(
          from, {New<ItemConsumableAttachment>(_requestedItemConfig, _message->HelpersCount())});
    if (taken && popup) {
      Message::Neighborhood::ConsumablesGet::Publish(popup->GetNeighborhoodModel()->Id(), _requestedItemConfig, 1,
                                                     _message->TargetAmount);
      UpdateProgressView();
    }
    SwitchButtons();
  }

  Task<bool> Take() {
    const auto taking = _taking.TryHold();
    const Ref<ChatProxy> proxy = ProxyOf(*Model());
    if (!taking || !proxy) co_return false;
    SwitchButtons();
    co_return co_await SafeAwait(proxy->Take(_message));
  }

  Ref<TextTarget> _userLabel;
  Ref<TextTarget> _reportLabel;
  Ref<Button> _takeButton;
  Ref<Button> _helpButton;
  Ref<Image> _icon;
  Ref<UiProgressBar> _progressBar;
  Ref<TextTarget> _progressText;
  Ref<TextTarget> _leftText;
  Ref<SceneObject> _pays;
  Ref<TextTarget> _paysCoins;
  Ref<TextTarget> _paysExperience;

  Ref<ConsumableRequestMessage> _message;
  Ref<ItemConsumableConfig> _requestedItemConfig;
  Ref<UiProgressBarModel> _progress;
  Ref<Timer> _endTimer;
  int32_t _targetAmount = 0;
  int32_t _currentHelpersCount = 0;
  bool _isGiftUnsettled = false;
  bool _wasGiftUnderWay = false;
  std::optional<bool> _isGiftHeld;  // read when the item starts and when a gift's step begins or ends
  bool _isPlayersMessage = false;
  bool _isExpired = false;
  BusyFlag _taking;
  bool _refused = false;
  bool _isClosed = false;
  bool _isLocked = false;
  bool _follows = false;  // Filled in, from the end of its creation on.

  STORED(ConsumablesRequestItem, TextMessageItem, _userLabel, _reportLabel, _takeButton, _helpButton, _icon,
         _progressBar, _progressText, _leftText, _pays, _paysCoins, _paysExperience);
};

// A player asks to join: the name, the words, and for the clan's leaders buttons to let the player in or not.
class JoinRequestItem final : public MessageListItem {
public:
  static constexpr std::string_view FIRST_NAME_KEY = "name1";
  static constexpr std::string_view SECOND_NAME_KEY = "name2";

private:
  Task<> OnCreateElement() override {
    co_await MessageListItem::OnCreateElement();
    _message = As<JoinRequestMessage>(Model()->Message);
    if (!_message) co_return;
    InitializePlayerName().Forget();
    _reportLabel->SetLocalizationKey("clans.chat.message.joinrequest");
    UpdateText().Forget();
    UpdateButtons().Forget();
    EngineEvents() += _accept->OnClick.Subscribe(this, &JoinRequestItem::OnAcceptClick);
    EngineEvents() += _reject->OnClick.Subscribe(this, &JoinRequestItem::OnRejectClick);
    EngineEvents() +=
        Message::Neighborhood::MessagesUpdatedMessage::Subscribe(this, [this] { UpdateButtons().Forget(); });
  }

  // The poll found the request cancelled.
  void OnModelUpdated() override {
    if (_message) UpdateButtons().Forget();
  }

  Task<> InitializePlayerName() {
    const Ref<ChatProxy> proxy = ProxyOf(*Model());
    if (!proxy) co_return;
    const Ref<IPlayer> player = co_await proxy->GetPlayer(_message->PlayerId.value_or("")).WithToken(Token());
    _userLabel->SetText(player ? player->FirstName().value_or("") : "");
  }

  Task<> UpdateText() {
    const std::string text = _message->Text.value_or("");
    const Ref<ChatProxy> proxy = ProxyOf(*Model());
    if (text.find("clans.chat.join_accepted") == std::string::npos || !proxy) {
      _text->SetText(text);
      co_return;
    }
    // Nobody noted as having answered reads as a name left blank.
    const std::string accepter = _message->Accepter.value_or("");
    const Ref<IPlayer> accepting = accepter.empty() ? nullptr : co_await proxy->GetPlayer(accepter).WithToken(Token());
    const Ref<IPlayer> joined = co_await proxy->GetPlayer(_message->PlayerId.value_or("")).WithToken(Token());
    _text->AddContextTag(
        LocalizationTag::Plain(std::string(FIRST_NAME_KEY), accepting ? accepting->FirstName().value_or("") : ""));
    _text->AddContextTag(
        LocalizationTag::Plain(std::string(SECOND_NAME_KEY), joined ? joined->FirstName().value_or("") : ""));
    _text->SetLocalizationKey("clans.chat.join_accepted");
  }

  // Tests started by quick updates may overlap: the last to end decides.
  Task<> UpdateButtons() {
    const Ref<ChatPopupModel> popup = Model()->PopupModel.Lock();
    const bool leader = popup && co_await IsLeader(popup).WithToken(Token());
    EnableButtons(leader && _message->IsOpen());
  }

  void EnableButtons(bool enabled) {
    _accept->Owner()->SetActive(enabled);
    _reject->Owner()->SetActive(enabled);
  }

  void OnAcceptClick() {
    EnableButtons(false);
    if (const Ref<ChatProxy> proxy = ProxyOf(*Model())) proxy->Accept(_message);
  }

  void OnRejectClick() {
    EnableButtons(false);
    if (const Ref<ChatProxy> proxy = ProxyOf(*Model())) proxy->Decline(_message);
  }

  Ref<TextTarget> _text;
  Ref<TextTarget> _userLabel;
  Ref<TextTarget> _reportLabel;
  Ref<Button> _accept;
  Ref<Button> _reject;
  Ref<JoinRequestMessage> _message;

  STORED(JoinRequestItem, MessageListItem, _text, _userLabel, _reportLabel, _accept, _reject);
};

REGISTER_STORED(ConsumablesRequestItem);
REGISTER_STORED(JoinRequestItem);

}  // namespace Tidewell
