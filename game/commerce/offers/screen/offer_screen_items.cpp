/*
 * Draws started offers as icons with countdowns and keeps those icons in step with the offers'
 * messages. The container holds one item per offer uid: UpdatePanel adds the offers already
 * running, and the Started, Ended and Cleared messages add and remove items after that. Both ways
 * of adding meet in CreateOfferElement, which awaits the config's conditions and the asset, so it
 * checks afterwards that its owner is alive and the uid still free. Left-position icons are kept
 * out of the container; the cross-promotion element uses a config's left icon sprite.
 */
#include "game/commerce/offers/screen/offer_screen_items.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offer_config.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// Shows the time at once instead of waiting for the first tick, then follows ticks and language
// changes. The offer must not be null; the click handler, localization service and debug text are
// optional.
void OfferScreenItem::Set(Ref<IOffer> offer, std::function<void()> onClick) {
  _offer = std::move(offer);
  UpdateTimer();
  _tick = _offer->OnTimerTick().Subscribe(this, &OfferScreenItem::OnTick);
  if (_button && onClick) _click = _button->OnClick.Subscribe(std::move(onClick));
  if (const auto localization = Session::Service::TryGet<ILocalizationService>())
    _languageChanged = localization->LanguageChangedEvent().Subscribe(this, &OfferScreenItem::OnLanguageChanged);
  if (_debugText) {
    _debugText->Owner()->SetActive(CheatUtility::IsCheatEnabled());
    const auto config = _offer->Config();
    _debugText->SetText(
        Format("{}|{}|{}", EnumName(_offer->SlotLayer()), config ? config->Priority() : 0, _offer->OfferPackUid()));
  }
}

// Drops the subscriptions, so no tick, click or language change reaches the item any more; the
// offer reference stays.
void OfferScreenItem::Dispose() {
  _click = {};
  _tick = {};
  _languageChanged = {};
}

void OfferScreenItem::OnTick(TimeSpan timeLeft) { UpdateTimer(timeLeft); }

void OfferScreenItem::OnLanguageChanged() { UpdateTimer(); }

void OfferScreenItem::UpdateTimer() {
  if (_offer) UpdateTimer(_offer->TimeLeft());
}

void OfferScreenItem::UpdateTimer(TimeSpan timeLeft) {
  if (_timerText)
    _timerText->SetText(LocalizationUtility::Durations().ToLocalizedTimeString(timeLeft, _timeStringComponentsCount));
}

// Subscribes before the first UpdatePanel, so an offer that starts while icons are still loading
// isn't missed. If both routes bring the same offer, CreateOfferElement keeps one icon.
Task<> OffersContainerUiElement::OnCreateElement() {
  _items.clear();
  _disposable += Message::Offers::Started::Subscribe(this, &OffersContainerUiElement::OnStarted);
  _disposable += Message::Offers::Ended::Subscribe(this, &OffersContainerUiElement::OnEnded);
  _disposable += Message::Offers::Cleared::Subscribe(this, &OffersContainerUiElement::OnCleared);
  _disposable += Message::Offers::UpdatePanel::Subscribe(this, &OffersContainerUiElement::UpdatePanel);
  UpdatePanel().Forget();
  return SimpleUiElement::OnCreateElement();
}

Task<> OffersContainerUiElement::OnDestroyElement() {
  _disposable.Clear();
  for (const auto& [uid, item] : _items) item->Dispose();
  _items.clear();
  return SimpleUiElement::OnDestroyElement();
}

Ref<OfferScreenItem> OffersContainerUiElement::Item(const std::string& offerUid) const {
  const auto found = _items.find(offerUid);
  return found == _items.end() ? nullptr : found->second;
}

bool OffersContainerUiElement::GetOfferShown(const IOffer& offer) const {
  // Comes before the container's own location type, so a no from the offer hides the icon even
  // under Everywhere. CheckShowInLocation isn't const, hence the cast.
  if (!const_cast<IOffer&>(offer).CheckShowInLocation()) return false;
  switch (_locationType) {
    case OfferLocationType::Everywhere:
      return true;
    case OfferLocationType::Location:
      return offer.ShowInLocation();
    case OfferLocationType::Underwater:
      return offer.ShowInUnderwater();
  }
  return false;
}

// Exclusion wins: a uid in both lists is hidden. An empty _drawOnly admits whatever isn't ignored.
bool OffersContainerUiElement::PassesUidFilters(const IOffer& offer) const {
  if (std::ranges::find(_ignoreId, offer.Uid()) != _ignoreId.end()) return false;
  return _drawOnly.empty() || std::ranges::find(_drawOnly, offer.Uid()) != _drawOnly.end();
}

Task<> OffersContainerUiElement::UpdatePanel() {
  const auto provider = Session::Provider::TryGet<IOffersProvider>();
  if (!provider || !provider->IsReady()) co_return;
  // By layer; offers of one layer keep the provider's order.
  std::vector<Ref<IOffer>> offers = provider->ActiveOffers();
  // An insertion sort with a strict comparison, which leaves equal layers in their order: layers
  // 2, 1a, 1b become 1a, 1b, 2.
  for (size_t i = 1; i < offers.size(); ++i)
    for (size_t j = i; j > 0 && offers[j]->SlotLayer() < offers[j - 1]->SlotLayer(); --j)
      std::swap(offers[j], offers[j - 1]);
  for (const auto& offer : offers) {
    if (!GetOfferShown(*offer) || !PassesUidFilters(*offer)) continue;
    co_await CreateOfferElement(offer);
    if (!Alive(Owner())) co_return;
  }
  ShowLastChanceOffers(provider);
}

void OffersContainerUiElement::ShowLastChanceOffers(const Ref<IOffersProvider>& provider) {
  // A copy: opening a popup may change the live set.
  const auto offers = provider->Offers();
  for (const auto& [uid, offer] : offers)
    if (offer->NeedToShowLastChance()) offer->ShowPopup(OfferShowReason::LastChance);
}

void OffersContainerUiElement::OnCleared(const Message::Offers::Cleared& message) {
  if (message.Offer) ClearOffer(message.Offer->Uid());
}

void OffersContainerUiElement::OnStarted(const Message::Offers::Started& message) {
  const auto& offer = message.Offer;
  if (offer && PassesUidFilters(*offer) && GetOfferShown(*offer)) CreateOfferElement(offer).Forget();
}

void OffersContainerUiElement::OnEnded(const Message::Offers::Ended& message) {
  const auto& offer = message.Offer;
  if (!offer) return;
  ClearOffer(offer->Uid());
  if (offer->NeedToShowLastChance()) offer->ShowPopup(OfferShowReason::LastChance);
}

Task<> OffersContainerUiElement::CreateOfferElement(Ref<IOffer> offer) {
  const auto config = offer->Config();
  if (!config || config->ForceHideIcon() || config->IconWithLeftPosition()) co_return;
  if (!co_await config->ShowIconByConditions()) co_return;
  if (!Alive(Owner())) co_return;
  // Spares loading the asset when the icon exists already, as happens when UpdatePanel runs again
  // while icons are held.
  if (const auto held = Item(offer->Uid())) {
    Log::Warning(Format("[{}] offer with the same id has already been added. uid='{}' same='{}' same_config='{}'",
                        "OffersContainerUiElement", offer->Uid(), held->Offer() == offer,
                        held->Offer() && held->Offer()->Config() == config));
    co_return;
  }
  const bool piggyBank = offer->SlotLayer() == SlotLayerType::PiggyBank;
  const auto parent = piggyBank ? _piggyBankSlot : _listParent;
  // A skin without an icon shows none.
  if (!config->ScreenItem().IsSet()) co_return;
  if (!parent) {
    Log::Warning("OffersContainerUiElement: no place for the icon of offer " + offer->Uid());
    co_return;
  }
  const auto made = co_await InstantiateAssetCommand(config->ScreenItem(), parent).Execute();
  const auto item = made ? made->GetComponent<OfferScreenItem>() : nullptr;
  // Two calls for one offer can both pass the first lookup and load side by side; the one that
  // finishes second finds the uid taken and destroys its own instance.
  if (!Alive(Owner()) || !item || Item(offer->Uid())) {
    if (made) made->Destroy();
    co_return;
  }
  item->Set(offer, [offer] { offer->ShowPopup(OfferShowReason::Icon); });
  _items[offer->Uid()] = item;
  RegisterElement(item, parent);
  // A first position by layer, value 3 giving index 2; it can be too high when lower layers are
  // empty, so SortList then settles the list. The piggy bank sits in a slot of its own and skips
  // that.
  item->Owner()->SetSiblingIndex(piggyBank ? 0 : static_cast<int>(offer->SlotLayer()) - 1);
  if (!piggyBank) SortList();
}

// Only children still held under their offer's uid take part, so foreign children and items
// already cleared get no index here. Indices are written from 0 upward in layer order: children of
// layers 1, 3, 2 are set to 0, 2, 1.
void OffersContainerUiElement::SortList() {
  // Icons made while others were still loading may have come in out of turn: the layers decide.
  std::vector<Ref<OfferScreenItem>> listed;
  for (const auto& child : _listParent->Children())
    if (const auto item = child->GetComponent<OfferScreenItem>();
        item && item->Offer() && Item(item->Offer()->Uid()) == item)
      listed.push_back(item);
  for (size_t i = 1; i < listed.size(); ++i)
    for (size_t j = i; j > 0 && listed[j]->Offer()->SlotLayer() < listed[j - 1]->Offer()->SlotLayer(); --j)
      std::swap(listed[j], listed[j - 1]);
  for (size_t index = 0; index < listed.size(); ++index)
    listed[index]->Owner()->SetSiblingIndex(static_cast<int>(index));
}

// An offer that never got an icon, say a filtered one, has no entry and is passed over. The item
// is copied out before the erase, since that destroys the map's entry.
void OffersContainerUiElement::ClearOffer(const std::string& uid) {
  const auto found = _items.find(uid);
  if (found == _items.end()) return;
  const auto item = found->second;
  _items.erase(found);
  item->Dispose();
  UnregisterElement(item);
}

// Without a model or an offer the element is still created, but its icon is left as it was and
// clicks do nothing.
Task<> CrossPromoUiElement::OnCreateElement() {
  const auto offer = Model() ? Model()->Offer : nullptr;
  if (offer) {
    const auto config = offer->Config();
    if (_icon && config) _icon->SetSprite(config->LeftIconSprite());
    if (_button) EngineEvents() += _button->OnClick.Subscribe(this, &CrossPromoUiElement::OnClick);
  }
  return BaseUiElement::OnCreateElement();
}

void CrossPromoUiElement::OnClick() {
  if (const auto offer = Model() ? Model()->Offer : nullptr) offer->ShowPopup(OfferShowReason::Icon);
}

REGISTER_STORED(OfferScreenItem);
REGISTER_STORED(OffersContainerUiElement);
REGISTER_STORED(CrossPromoUiElement);

}  // namespace Tidewell
