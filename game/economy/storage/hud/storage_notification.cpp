/*
 * Keeps one storage card's count, capacity and icon in step with the game. Initialize loads the
 * stored count once, and update messages then add their differences to it. Flight messages keep a
 * separate offset that only the bar uses, so the text shows the new count at once while the bar
 * waits for the goods to land. Both are redrawn in UpdateFullness.
 */
#include "game/economy/storage/hud/storage_notification.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/skins/skin_utility.h"
#include "game/economy/skins/skins_messages.h"
#include "game/economy/storage/popups/storage_popup.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

REGISTER_STORED(StorageNotification);

Task<> StorageNotification::Initialize(Ref<StorageNotificationModel> model) {
  // A later call swaps the model but doesn't subscribe again, as doubled handlers would count each
  // change twice.
  const bool isFirst = !std::exchange(_model, model);
  // UpdateFullness writes through this model, so it has to be in place before the first redraw.
  _capacityFullnessBar->SetAndUpdateModel(New<UiProgressBarModel>());
  _consumableStoreCount = co_await StorageUtility::GetStoreCount(model->StorageKind).WithToken(Lifetime());
  // Comes after the count has loaded, because the handlers add to it and a later assignment would
  // wipe out what they added.
  if (isFirst) Subscribe();
  UpdateIcon().Forget();
  co_await CalculateCapacity();
}

// The card shows the building in the look it wears, as the storage popup does.
Task<> StorageNotification::UpdateIcon() {
  if (!_storageIcon || !_model) co_return;
  // Without an icon the card keeps the sprite it has.
  if (const auto icon = co_await SkinUtility::GetWornIcon(_model->StorageUid).WithToken(Lifetime()))
    _storageIcon->SetSprite(icon);
}

bool StorageNotification::Stores(const Ref<IConsumableConfig>& config) const {
  const auto goods = As<ItemConsumableConfig>(config);
  // False before a model is set and for consumables that aren't items.
  return _model && goods && goods->GetStorageKind().Intersect(_model->StorageKind);
}

void StorageNotification::Subscribe() {
  WhileAlive(_showPopupButton->OnClick.Subscribe(this, &StorageNotification::OnShowPopupClick));
  WhileAlive(Message::Skins::Activated::Subscribe(this, &StorageNotification::UpdateIcon));
  WhileAlive(Message::Skins::Deactivated::Subscribe(this, &StorageNotification::UpdateIcon));
  WhileAlive(Message::Effect::Consumable::Begin::Subscribe(this, [this](const auto& flight) {
    // Begin and End apply the same test, so a flight that lowered the offset raises it again by
    // the same amount.
    if (flight.Count <= 0 || !Stores(flight.Config)) return;
    _consumableStoreDeltaCount -= flight.Count;
    UpdateFullness();
  }));
  WhileAlive(Message::Effect::Consumable::End::Subscribe(this, [this](const auto& flight) {
    if (flight.Count <= 0 || !Stores(flight.Config)) return;
    _consumableStoreDeltaCount += flight.Count;
    UpdateFullness();
    Pulse();
  }));

  // Besides goods, an upgrade, a booster or a further consumable may have changed the capacity.
  WhileAlive(Message::Other::UpdateConsumables::Subscribe(this, [this](const auto& update) {
    // A drop from 10 to 7 adds -3. The redraw comes with CalculateCapacity, even if no change
    // concerned this storage.
    for (const auto& change : update.Consumables)
      if (Stores(change.Config)) _consumableStoreCount += change.CurrentCount - change.PreviousCount;
    return CalculateCapacity();
  }));
}

Task<> StorageNotification::CalculateCapacity() {
  const auto capacity = StorageUtility::GetCurrentCapacity(_model->StorageUpgradesConfig, _model->StorageKind);
  _storageCapacity = co_await capacity.WithToken(Lifetime());
  UpdateFullness();
}

void StorageNotification::UpdateFullness() const {
  _progressText->SetText(LocalizationUtility::ToGroupedFraction(_consumableStoreCount, _storageCapacity));
  _progressText->SetColor(_consumableStoreCount < _storageCapacity ? _progressTextColor : _progressTextFullColor);
  // With 48 stored of 50 and 5 still flying, the offset is -5: the text says 48 of 50 and the bar
  // gets 43 of 50.
  const StorageFill arrived{_consumableStoreCount + _consumableStoreDeltaCount, _storageCapacity};
  _capacityFullnessBar->Model()->SetNormalizedValue(arrived.Share());
}

void StorageNotification::Pulse() const {
  // By default it grows to 1.2 in 0.1 seconds and returns to 1 in another 0.1.
  New<Sequence>()
      ->Append(Tweens::Scale(Owner(), _animationScaleModifier, _animationDuration / 2))
      ->Append(Tweens::Scale(Owner(), 1.0f, _animationDuration / 2));
}

void StorageNotification::OnShowPopupClick() const {
  const auto popup = New<StoragePopupModel>();
  popup->LocationItemUid = _model->StorageUid;  // So that it shows the building's look, and the lens starts there.
  popup->StorageKind = _model->StorageKind;
  popup->StorageUpgradesConfig = _model->StorageUpgradesConfig;
  _model->ShowStoragePopup(popup);
}

}  // namespace Tidewell
