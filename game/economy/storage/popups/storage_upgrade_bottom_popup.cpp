/*
 * Offers the upgrade of a full storage and closes itself when that has made enough room. A press
 * builds an upgrade offer and shows it; the offer's callback runs after the capacity has been
 * added and compares stock with capacity again. The flag _isOfferOpening spans the time from the
 * press to the hiding of the offer, and each way out of that path has to clear it, or the button
 * would stay dead.
 */
#include "game/economy/storage/popups/storage_upgrade_bottom_popup.h"

#include "base/async/scope_guard.h"
#include "engine/canvas/controls/button.h"
#include "game/core/messages/other_messages.h"
#include "game/economy/consumables/lens/find_location_item_with_tool_command.h"
#include "game/economy/storage/popups/storage_upgrade_popup.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_messages.h"
#include "game/economy/storage/storage_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {
namespace {

// The building shows the upgrade as it does after one made from its own popup.
Task<> HideOnceThereIsRoom(Ref<StorageUpgradeBottomPopupModel> popup) {
  const StorageKind kind = popup->Storage->GetStorageKind();
  Message::Storage::Upgrade::Publish(kind);
  const int stored = co_await StorageUtility::GetStoreCount(kind);
  // Goods can exceed the capacity, so one upgrade may not be enough: 130 stored against 125 keeps
  // the popup open, 120 against 125 closes it.
  if (stored < co_await StorageUtility::GetCurrentCapacity(popup->Storage->GetStorageUpgradesConfig(), kind))
    co_await HideElementCommand(popup).Execute();
}

}  // namespace

REGISTER_STORED(StorageUpgradeBottomPopup);

void StorageUpgradeBottomPopup::OnShow() {
  _headerText->AddContextTag({"storage", Model()->Storage->StorageNameKey()});
  _headerText->RefreshLocalization();
  _descriptionText->RefreshLocalization();
  EngineEvents() += _upgradeButton->OnClick.Subscribe(this, &StorageUpgradeBottomPopup::OnUpgradeButtonClick);
  _peopleBarMoved = Message::Other::Event::Subscribe(this, [this](const Message::Other::Event& event) {
    // Just the event's name is tested, so the popup hides whichever way the bar has moved.
    if (event.EventName == "TutorEvent.FRIENDS_PANEL_VISIBLE_CHANGE") Hide();
  });
}

void StorageUpgradeBottomPopup::OnHide() {
  _peopleBarMoved = {};
  BaseUiElement::OnHide();
}

Task<> StorageUpgradeBottomPopup::OnUpgradeButtonClick() {
  if (std::exchange(_isOfferOpening, true)) co_return;
  bool isShowing = false;
  // Clears the flag if building the offer ends early; once isShowing is set, clearing it is left
  // to ShowOffer and the hid event.
  const ScopeGuard unlock([&] {
    if (!isShowing) _isOfferOpening = false;
  });
  const auto storage = Model()->Storage;
  const auto offer = co_await CreateStorageUpgradeOffer(storage->GetStorageKind(), storage->GetStorageUpgradesConfig(),
                                                        storage->StorageNameKey(),
                                                        [popup = Model()] { return HideOnceThereIsRoom(popup); });
  offer->LensClicked = Bind(this, [this](const Ref<ItemConsumableConfig>& config) {
    FindLocationItemWithToolCommand{config}.Execute().Forget();
    Hide();
  });
  // Subscribed before showing, so that even an offer that hides very soon frees the button.
  _offerHid = offer->ElementHidEvent.Subscribe(this, [this] { _isOfferOpening = false; });
  isShowing = true;
  ShowOffer(offer).Forget();
}

// Not waited for by the press: the bottom popup stays open under it.
Task<> StorageUpgradeBottomPopup::ShowOffer(Ref<StorageUpgradePopupModel> offer) {
  bool isShown = false;
  // When showing fails or gives null there is no open offer to wait for, so the flag is cleared
  // here.
  const ScopeGuard unlock([&] {
    if (isShown) return;
    _offerHid = {};
    _isOfferOpening = false;
  });
  isShown = (co_await ShowElementCommand(offer, false).Execute()) != nullptr;
}

}  // namespace Tidewell
