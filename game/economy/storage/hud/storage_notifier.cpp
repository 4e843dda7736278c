#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/storage/hud/storage_notification.h"
#include "game/economy/storage/popups/storage_popup.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// One storage's place in the notifier.
struct StorageNotifierCard final : virtual Object {
  Ref<StorageNotification> _notification;
  Ref<SceneObject> _anchor;
  StorageKind _storageKind;
  AssetReference _storageViewReference;  // The popup's template.
  Ref<BaseLocationItemConfig> _storageLocationItemConfig;

  bool Displayed = false;  // From the start of the slide in to the end of the slide out.
  bool IsLeaving = false;
  TimeSpan DisplayEnd{};

  STORED(StorageNotifierCard, Object, _notification, _anchor, _storageKind, _storageViewReference,
         _storageLocationItemConfig);
};

// Slides a storage's card in whenever its goods change, and out again a while later. A card follows its anchor, which
// is laid out under the display root while the card shows and under the hiding root while it comes and goes.
class StorageNotifier final : public SimpleUiElement {
  using Card = StorageNotifierCard;

  Task<> OnCreateElement() override {
    co_await SimpleUiElement::OnCreateElement();
    Start().Forget();
  }

  Task<> Start() {
    for (const auto& card : _cards) card->_notification->Owner()->SetActive(false);
    for (const auto& card : _cards) {
      const auto settings = co_await StorageUtility::GetStorageConfigsContainer(card->_storageKind).WithToken(Token());
      const auto model = New<StorageNotificationModel>();
      model->StorageKind = card->_storageKind;
      if (card->_storageLocationItemConfig) model->StorageUid = card->_storageLocationItemConfig->Uid();
      if (settings) model->StorageUpgradesConfig = settings->GetStorageUpgradesConfig();
      model->ShowStoragePopup =
          Bind(this, [this, view = card->_storageViewReference](const Ref<StoragePopupModel>& popup) {
            ShowElementCommand(popup, true, view).Execute().Forget();
            HideCards();
          });
      card->_notification->Initialize(model).Forget();
    }
    EngineEvents() += Message::Other::UpdateConsumables::Subscribe(this, &StorageNotifier::OnConsumablesChanged);
    EngineEvents() += Message::Ui::Element::PopupShown::Subscribe(this, &StorageNotifier::HideCards);
  }

  // A card lies over the map beside whatever popup is open, where it would read as part of that popup.
  static bool IsPopupOpen() {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    const auto queue = elements ? elements->DefaultQueue() : nullptr;
    return queue && queue->ActiveElement();
  }

  void HideCards() {
    for (const auto& card : _cards) HideCard(card).Forget();
  }

  // Materials that are bought only to be used up at once do not count as a change.
  void OnConsumablesChanged(const Message::Other::UpdateConsumables& update) {
    const ConsumableChangeReasonType reason = update.Reason.ReasonType;
    if (reason == ConsumableChangeReasonType::StorageUpgradeOnlyByDiamonds || IsPopupOpen()) return;
    for (const auto& change : update.Consumables) {
      if (reason == ConsumableChangeReasonType::StorageUpgrade && change.PreviousCount == 0) continue;
      for (const auto& card : _cards)
        if (card->_notification->Stores(change.Config)) ShowCard(card).Forget();
    }
  }

  Task<> ShowCard(Ref<Card> card) {
    card->DisplayEnd = Time::GameTime() + _displayDuration;
    if (std::exchange(card->Displayed, true)) co_return;

    co_await MoveAnchor(card, _hidingRoot);
    card->_notification->Owner()->SetPosition(card->_anchor->Position());
    card->_notification->Owner()->SetActive(true);
    const Task<> laidOut = MoveAnchor(card, _displayRoot);
    Message::Effect::Anchor::Updated::Publish();
    co_await laidOut;
    co_await SlideCards();

    card->DisplayEnd = Time::GameTime() + _displayDuration;
    while (card->Displayed && Time::GameTime() <= card->DisplayEnd) co_await NextFrame(Token());
    co_await HideCard(card);
  }

  Task<> HideCard(Ref<Card> card) {
    if (!card->Displayed || std::exchange(card->IsLeaving, true)) co_return;
    co_await MoveAnchor(card, _hidingRoot);
    co_await SlideCards();
    card->_notification->Owner()->SetActive(false);
    card->_anchor->SetParent(Owner());
    card->Displayed = card->IsLeaving = false;
  }

  // Ends once the layout has placed it.
  Task<> MoveAnchor(const Ref<Card>& card, const Ref<SceneObject>& root) const {
    card->_anchor->SetParent(root, KeepWorldPose::No);
    card->_anchor->SetAsLastSibling();
    return NextFrame(Token());
  }

  // Every card that shows goes to its anchor, so that the others close up as one leaves.
  Task<> SlideCards() const {
    for (const auto& card : _cards)
      if (card->Displayed) Tweens::Move(card->_notification->Owner(), card->_anchor->Position(), _moveDuration);
    return Delay(FromSeconds(_moveDuration), Token());
  }

  std::vector<Ref<Card>> _cards;
  TimeSpan _displayDuration = 8s;
  float _moveDuration = 0.5f;
  Ref<SceneObject> _displayRoot;
  Ref<SceneObject> _hidingRoot;

  STORED(StorageNotifier, SimpleUiElement, _cards, _displayDuration, _moveDuration, _displayRoot, _hidingRoot);
};

REGISTER_STORED(StorageNotifierCard);
REGISTER_STORED(StorageNotifier);

}  // namespace Tidewell
