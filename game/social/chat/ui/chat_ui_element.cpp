#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/localization/i_localization_service.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/ui/chat_proxy.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// The chat's button on the town's screen: there while the player is in a clan, or has yet to read the notice of a
// removal from one, with the count of unread messages on its badge.
class ChatUiElement final : public SimpleUiElement {
public:
  // The badge's text: the count, or the cap and "+" above it; none for no message.
  static std::string BadgeText(int count, int cap) {
    if (count <= 0) return {};
    return count > cap ? Format("{}+", cap) : std::to_string(count);
  }

private:
  Task<> OnCreateElement() override {
    co_await SimpleUiElement::OnCreateElement();
    _neighborhoodService = Session::Service::TryGet<INeighborhoodService>();
    _stateModel = ProfileServiceUtility::GetModel<IStateModel>();
    if (!_neighborhoodService || !Session::Service::TryGet<IChatService>()) {
      Owner()->SetActive(false);
      co_return;
    }
    _chat = New<ChatProxy>(_neighborhoodService, Session::Service::Get<IChatService>(),
                           Session::Service::Get<IPeopleService>(), Session::Service::Get<ILocalizationService>(),
                           _stateModel);
    EngineEvents() += _chatButton->OnClick.Subscribe(this, &ChatUiElement::OpenChatButton);
    _subscriptions += _neighborhoodService->NeighborhoodChangedEvent().Subscribe(this, &ChatUiElement::UpdateView);
    _subscriptions += _chat->ChatAccessUpdated.Subscribe(this, &ChatUiElement::UpdateView);

    _chatService = co_await Session::Service::RunAndGet<IChatService>().WithToken(Token());
    _subscriptions += _chatService->NewMessagesEvent().Subscribe(this, &ChatUiElement::OnNewMessagesEvent);
    _subscriptions +=
        _chatService->UnreadMessageCountChangedEvent().Subscribe(this, &ChatUiElement::UpdateNotReadCounter);
    UpdateView(_neighborhoodService->GetNeighborhoodModel());
    UpdateNotReadCounter();
  }

  Task<> OnDestroyElement() override {
    _subscriptions.Clear();
    _neighborhoodService = nullptr;
    if (const auto chat = std::exchange(_chat, nullptr)) chat->Dispose();
    _chatService = nullptr;
    return SimpleUiElement::OnDestroyElement();
  }

  void UpdateView(const Ref<NeighborhoodModel>& model) {
    _root->SetActive(_stateModel->OldNeighborhoodId() != 0 || (model && model->IsValid()));
    if (_chat) _chat->UpdatePopup();
  }

  void OnNewMessagesEvent(const std::vector<Ref<ChatMessage>>&) { UpdateNotReadCounter(); }

  void UpdateNotReadCounter() {
    if (_chatService) SetNotificationCount(_chatService->UnreadMessagesCount());
  }

  void SetNotificationCount(int count) {
    _notification->SetActive(count > 0);
    if (count > 0) _notReadmessagesCount->SetText(BadgeText(count, _maxNotReadMessages));
  }

  void OpenChatButton() {
    if (!_chat) return;
    _chat->ShowPopup();
    SetNotificationCount(0);
  }

  Ref<Button> _chatButton;
  Ref<SceneObject> _root;  // What shows and hides with the player's clan.
  Ref<SceneObject> _notification;
  Ref<TextTarget> _notReadmessagesCount;
  int _maxNotReadMessages = 99;

  Ref<INeighborhoodService> _neighborhoodService;
  Ref<ChatProxy> _chat;
  Ref<IChatService> _chatService;
  Ref<IStateModel> _stateModel;
  Subscriptions _subscriptions;

  STORED(ChatUiElement, SimpleUiElement, _chatButton, _root, _notification, _notReadmessagesCount, _maxNotReadMessages);
};
REGISTER_STORED(ChatUiElement);

}  // namespace Tidewell
