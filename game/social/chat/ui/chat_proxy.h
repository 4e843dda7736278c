#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/events/subscription.h"
#include "base/time/date_time.h"
#include "game/core/collections/lists.h"
#include "game/profile/state/player_id.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ChatMessage;
class ChatProxy;
class ConsumableRequestMessage;
class IChatService;
class ILocalizationService;
class INeighborhoodService;
class IPeopleService;
class ItemConsumableConfig;
class IPlayer;
class IStateModel;
class JoinRequestMessage;
class NicknameChangedMessage;
template <class>
class SimpleUiElementPresenter;

// What the chat popup and each of its items read: the clan, and the proxy through which they act.
class ChatPopupModel final : public BaseUiElementModel {
public:
  explicit ChatPopupModel(Tidewell::PlayerId playerId) : PlayerId(std::move(playerId)) {}

  std::function<Ref<NeighborhoodModel>()> GetNeighborhoodModel;
  // The clan the player was removed from.
  std::function<Task<Ref<NeighborhoodModel>>()> GetOldNeighborhoodModel;
  std::function<bool()> HasActiveRequest;
  std::function<int64_t()> GetOldNeighborhoodId;
  Weak<Tidewell::ChatProxy> ChatProxy;  // Its owner.
  Tidewell::PlayerId PlayerId;

  // Without a clan the chat is locked: what it shows stays in sight, and it takes no input, neither a line nor a gift,
  // a take or an answer to a join request.
  bool IsLocked() const;
};

// The interface's side of the chat: owns the popup's model, passes new messages on to an open popup, and reaches the
// services and commands for the popup and its items. Each owner has its own, and so its own popup.
class ChatProxy final : public virtual Object {
public:
  ChatProxy(Ref<INeighborhoodService> neighborhoodService, Ref<IChatService> chatService,
            Ref<IPeopleService> peopleService, Ref<ILocalizationService> localizationService,
            Ref<IStateModel> stateModel);

  void ShowPopup();
  void UpdatePopup();

  // The messages being passed to the popup, during that call only.
  const std::vector<Ref<ChatMessage>>* GetLastMessages() const { return _lastNewMessages; }
  std::span<const Ref<ChatMessage>> GetMessages() const;

  void UpdateMessages(std::function<void()> onSuccess);
  void SendMessage(std::string text);
  void Accept(Ref<JoinRequestMessage> request);
  void Decline(Ref<JoinRequestMessage> request);
  // Gives one piece; `onFailure` hears also of a gift given up on the way, as when its missing piece is not bought.
  void Help(Ref<ConsumableRequestMessage> request, std::function<void()> onSuccess,
            std::function<void(std::exception_ptr)> onFailure);
  // Whether the player's gift to that request is under way, and whether the state holds one waiting for the server's
  // word (a read of the state).
  bool IsGiftUnderWay(int64_t requestId) const;
  bool IsGiftHeld(int64_t requestId) const;
  Task<> Take(Ref<ConsumableRequestMessage> request);
  // The author's known name becomes the new one, unless it has changed already.
  Task<> ChangeNickname(Ref<NicknameChangedMessage> message);

  std::string GetLocalized(const std::string& key) const;
  Task<Ref<IPlayer>> GetPlayer(std::string playerId) const;
  bool CanRequestConsumables() const;
  // Whether the request started; one is sent at a time.
  bool StartConsumableRequest(Ref<ItemConsumableConfig> consumable, int32_t amount);
  // When the player's last help request ends.
  DateTime GetLastConsumableRequestTime() const;
  // The record of the clan the player was removed from; asked once, since that ends the notice of the removal.
  Task<Ref<NeighborhoodModel>> GetOldNeighborhoodModel();

  const Ref<ChatPopupModel>& PopupModel() const { return _popupModel; }

  void Dispose();

  // Whether the player may still reach the chat may have changed.
  Event<Ref<NeighborhoodModel>> ChatAccessUpdated;

protected:
  void OnConstructed() override;

private:
  Ref<ChatPopupModel> CreateModel();
  void NewMessagesGot(const std::vector<Ref<ChatMessage>>& messages);

  PlayerId _playerId;
  Ref<INeighborhoodService> _neighborhoodService;
  Ref<IChatService> _chatService;
  Ref<ILocalizationService> _localizationService;
  Ref<IPeopleService> _peopleService;
  Ref<IStateModel> _stateModel;
  Ref<ChatPopupModel> _popupModel;
  Ref<SimpleUiElementPresenter<ChatPopupModel>> _popupPresenter;
  const std::vector<Ref<ChatMessage>>* _lastNewMessages = nullptr;
  Subscription _newMessages;
  // The chat's requests as last read, and the latest end of the player's own among them.
  mutable ListTail<Ref<ChatMessage>> _requestsRead;
  mutable uint32_t _latestOwnRequestEnd = 0;
};

}  // namespace Tidewell
