/*
 * Runs the purchase of an offer made of several slots: takes the payment, grants the goods, counts
 * the purchase, and decides whether the offer is finished or still owes its bonus. TryPurchaseSlot
 * is the way in. It pays in currency or through the store, then goes to FinalizePurchase, which
 * hands the base class a callback that runs CompleteSlotPurchase and, for a store purchase,
 * settles the journal record afterwards. The slots are shared objects, so the counts changed here
 * are those that TrySerialize writes. The class name the offer was registered under changes only
 * which popup opens.
 */
#include "game/commerce/offers/segmented/segmented_offer.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/xml/xml.h"
#include "game/commerce/offers/model/offers_model.h"
#include "game/commerce/offers/offer_factory.h"
#include "game/commerce/offers/popups/offer_popup_models.h"
#include "game/commerce/store/i_purchase_restore_service.h"
#include "game/commerce/store/purchase_utility.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/lifecycle/location_state.h"
#include "game/location/lifecycle/location_type.h"
#include "game/network/network_service.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/loading/waiting_popups.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"

namespace Tidewell {
namespace {

// Offers made for the event locations carry this in their uid.
constexpr char AUTOMATED_MIX_OFFERS[] = "automated_mix";

}  // namespace

// CreatePopupModel compares against these same names, so a name added here needs a branch there
// too, or its offer falls through to NoPopupModel.
REGISTER_OFFER_CLASS(SegmentedOffer, "ServerUsualOffer", "ServerSlotsOffer", "ServerSlotsOfferCustomSkin",
                     "ServerOneTimeOffer", "ServerSprinklerOffer", "ServerAirDancerOffer",
                     "ServerEnergyStarterPackOffer", "CascadOffer", "CascadDecorOffer", "RepurchaseCascadOffer");

Ref<SegmentedOfferSlot> SegmentedOffer::FindSlot(const std::string& slotUid) const {
  for (const auto& slot : _slots)
    if (slot->Uid == slotUid) return slot;
  return nullptr;
}

// The goods are converted before any payment, so the same list goes into the journal record and
// into the grant. A currency price is spent directly and needs no journal; a store product goes
// through the journal, so that paid goods stay on record until they are written to the state.
Task<bool> SegmentedOffer::TryPurchaseSlot(std::string slotUid) {
  const auto slot = FindSlot(slotUid);
  if (!slot) throw NotFoundError("Offer " + Uid() + " has no slot " + slotUid);
  // A second press while the first purchase runs would pay and grant again.
  const auto purchasing = _purchasing.TryHold();
  // A refused hold returns the same false as a purchase the store did not make, before anything is
  // converted, spent or recorded.
  if (!purchasing) co_return false;

  auto consumables = co_await ConsumableUtility::ConvertConsumables(slot->AllConsumables());
  if (slot->HasCustomPrice()) {
    // Only the first entry of the price is charged, the same one the slot's cell shows on its
    // button.
    const ConsumableCount price = slot->CustomPrice().front();
    co_await SpendConsumablesCommand{
        .ConsumableUid = price.Uid,
        .ConsumableCount = price.Count,
        .SpendReason = PurchaseUtility::GetPurchaseReason(Ref<IPurchaseSource>(this)).value_or("offer=" + Uid()),
        .SpendObjectName = slotUid}
        .Execute();
    // Reached only once the spend has gone through, because a declined spend leaves by exception.
    // No owed callback is passed, since this path has no journal record to settle.
    co_await FinalizePurchase(std::move(consumables), slotUid);
    co_return true;
  }

  const auto journal = Session::Service::Get<IPurchaseRestoreService>();
  // The record is made before the store is asked, so its id already exists when the answer comes.
  const std::string purchaseId =
      co_await journal->CreateOfferConsumablesRecord(slot->RealProductUid, Uid(), consumables, slotUid);
  const auto waiting = New<EmptyPopupModel>();
  co_await ShowElementCommand(waiting, true).Execute();
  // The end of the session may run it, when the interface is gone.
  const ScopeGuard hideWaiting([waiting] { HideElementSafeCommand(waiting).Execute().Forget(); });
  const bool bought = co_await BuyProduct(slot->RealProductUid);
  if (!bought) {
    // Only a plain refusal clears the record; an exception from BuyProduct skips this line and
    // leaves the record as it stands.
    journal->Clear(purchaseId);
    co_return false;
  }
  journal->SetVerified(purchaseId);
  // Runs on every exit from here on, success included. Locals are destroyed in reverse order, so
  // on a failure the held writes are let go first, then this guard runs, and the waiting popup is
  // hidden last.
  const ScopeGuard givenUp([journal, purchaseId] { journal->GiveUp(purchaseId); });
  // The goods owed, the slot's count and the mark go in one write, before the box: while the box waits for the player
  // the purchase is settled, and another can begin.
  std::optional<HeldStateWrites> writes(std::in_place, "SegmentedOffer");
  // The order inside matters: the journal writes while the hold is still on, the hold is then
  // released so that the changes go out together, and only then is the network flushed. Capturing
  // writes by reference is sound because this coroutine's frame stays alive while it awaits the
  // call. The explicit object parameter copies the other captures into the lambda's own frame.
  co_await FinalizePurchase(std::move(consumables), slotUid, [&writes, journal, purchaseId](this auto) -> Task<> {
    co_await journal->WriteToState(purchaseId);
    writes.reset();
    Session::Service::Get<INetworkService>()->FlushNetworkData();
  });
  co_return true;
}

Task<> SegmentedOffer::FinalizePurchase(std::vector<ConsumableAmount> consumables, std::string slotUid,
                                        std::function<Task<>()> owed) {
  // Keeps the offer alive while the coroutine is suspended; the callback holds its own copy for
  // the same reason.
  const Ref<SegmentedOffer> self(this);
  co_await BaseOffer::FinalizePurchase(std::move(consumables), slotUid,
                                       [self, slotUid, owed = std::move(owed)](this auto) -> Task<> {
                                         // The count comes first, so the state that owed settles
                                         // already includes this purchase. If the slot is unknown
                                         // this throws and owed does not run.
                                         co_await self->CompleteSlotPurchase(slotUid);
                                         // An empty std::function throws when called, and the
                                         // currency path passes none.
                                         if (owed) co_await owed();
                                       });
}

Task<> SegmentedOffer::CompleteSlotPurchase(std::string slotUid) {
  const auto slot = FindSlot(slotUid);
  if (!slot) throw NotFoundError("Offer " + Uid() + " has no slot " + slotUid);
  ++slot->BuyCount;
  // With a limit of 3, the first two purchases leave the slot open and the third completes it. A
  // limit of 0, the default, completes it on the first purchase, since 1 >= 0.
  if (slot->BuyCount >= slot->BuyLimit()) slot->Completed = true;
  const bool all = std::ranges::all_of(_slots, [](const auto& each) { return each->Completed; });
  // Converted only to learn whether there is a bonus to wait for; nothing is granted here.
  const auto bonus = co_await ConsumableUtility::ConvertConsumables(_bonusConsumables);
  if (!all)
    WriteOffer();
  else if (bonus.empty() || _bonusTaken)
    Complete();
  else
    WriteOffer();  // All bought out: the offer waits for its bonus to be taken.
}

Task<> SegmentedOffer::TakeBonusConsumables() {
  if (_bonusTaken) co_return;
  // Set before the first suspension, so a second call made while the bonus is being handed over
  // returns at once.
  _bonusTaken = true;
  Complete();
  auto bonus = co_await ConsumableUtility::ConvertConsumables(_bonusConsumables);
  if (!bonus.empty()) co_await TakeConsumables(std::move(bonus), BONUS_SLOT_UID, "offers.bonus_box.title");
}

// A slot's skin is put on it by SegmentedOfferSlotItem::Set, so a slot that no cell has shown
// still has None and gets no popup model. The bonus has no slot and uses the skin set on the offer
// itself.
Ref<IUiElementModel> SegmentedOffer::GetRewardPopupModel(const std::string& slotUid) {
  GiveRewardPopupSkinType skin = _bonusRewardPopupSkinType;
  AssetReference reference = _bonusRewardPopupReference;
  if (slotUid != BONUS_SLOT_UID) {
    const auto slot = FindSlot(slotUid);
    if (!slot) return nullptr;
    skin = slot->GiveRewardPopupSkinType;
    reference = slot->GiveRewardPopupReference;
  }
  Ref<IGiveRewardPopup> model;
  if (skin == GiveRewardPopupSkinType::Box) {
    const auto box = New<GiveRewardsFromBoxPopupModel>();
    if (Config()) box->BoxAnimationName = Config()->RewardBoxAnimationName();
    model = box;
  } else if (skin == GiveRewardPopupSkinType::Chest) {
    model = New<GiveRewardsFromChestPopupModel>();
  } else {
    return nullptr;
  }
  model->PopupReference = reference;
  return model;
}

Ref<BaseOfferPopupModel> SegmentedOffer::CreatePopupModel() {
  const Ref<IOffer> self(this);
  const std::string& name = ClassName();
  if (name == "ServerUsualOffer") return New<UsualOfferPopupModel>(self);
  if (name == "ServerSlotsOffer") return New<SlotsDefaultOfferPopupModel>(self);
  if (name == "ServerSlotsOfferCustomSkin") return New<SlotsCustomOfferPopupModel>(self);
  if (name == "ServerOneTimeOffer") return New<OneTimeOfferPopupModel>(self);
  if (name == "ServerSprinklerOffer") return New<SprinklerOfferPopupModel>(self);
  if (name == "ServerAirDancerOffer") return New<AirDancerOfferPopupModel>(self);
  if (name == "ServerEnergyStarterPackOffer") return New<EnergyOfferPopupModel>(self);
  if (name == "CascadOffer") return New<BaseCascadOfferPopupModel>(self);
  if (name == "CascadDecorOffer") return New<DecorCascadOfferPopupModel>(self);
  if (name == "RepurchaseCascadOffer") return New<RepurchaseCascadOfferPopupModel>(self);
  return NoPopupModel();
}

void SegmentedOffer::WriteStartOfferData() { WriteStartOfferDataAsync().Forget(); }

Task<> SegmentedOffer::WriteStartOfferDataAsync() {
  // Offers whose uid lacks the marker leave both the offers model and the locations untouched.
  if (Uid().find(AUTOMATED_MIX_OFFERS) == std::string::npos) co_return;
  const int count = static_cast<int>(_slots.size());
  co_await UpdateModelCommand<IOffersModel>([count](Ref<IOffersModel> model) {
    model->SetLastEventOfferSlotCount(count);
  }).Execute();
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  if (!locations) co_return;
  for (const auto& location : locations->LocationModels()) {
    if (location->Uid() == "town") continue;
    // Only a temporary expedition that is running is marked; the town was passed over above,
    // whatever its state.
    if (location->EventState() == LocationState::Started &&
        location->GetLocationType() == LocationType::TemporaryExpedition)
      location->SetOfferShowedFor(true);
  }
}

void SegmentedOffer::ParseChosenOfferPack(const XmlElement& pack) {
  BaseOffer::ParseChosenOfferPack(pack);
  // In document order, so that a list the pack repeats is read from its last.
  for (const XmlElement& child : pack.Children()) {
    const std::string name = child.LocalName();
    if (name == "slots") {
      std::vector<Ref<SegmentedOfferSlot>> read;
      for (const auto& element : child.Children("offerSlot")) {
        const auto slot = New<SegmentedOfferSlot>();
        slot->TryDeserialize(element);
        read.push_back(slot);
      }
      // The whole list is replaced, not extended: a pack with a list of 3 slots followed by one of
      // 2 ends with 2.
      _slots = std::move(read);
    } else if (name == "bonusPack") {
      ConsumableCounts read;
      for (const auto& entry : child.Children()) {
        const auto uid = entry.Child("string");
        const auto count = entry.Child("integer");
        if (!uid || !count) continue;
        // A count that does not read becomes 0 and its entry stays, unlike in
        // OfferXml::ReadPositiveEntries, which drops such entries.
        read.push_back({uid->InnerText(), static_cast<int>(ParseInt32(count->InnerText()).value_or(0))});
      }
      _bonusConsumables = std::move(read);
    }
  }
}

bool SegmentedOffer::TrySerialize(Json& output) const {
  output.Set("slotsHard", _slotsHard);
  if (!_bonusConsumables.empty()) output.Set("bonusPack", OfferXml::WriteCounts(_bonusConsumables));
  if (!_slots.empty()) {
    Json slots = Json::Object();
    for (const auto& slot : _slots) {
      Json record;
      slot->TrySerialize(record);
      // The uid serves as the key and is also inside the record, and the reader takes it from the
      // record.
      slots.Set(slot->Uid, std::move(record));
    }
    output.Set("slots", std::move(slots));
  }
  return BaseOffer::TrySerialize(output);
}

// A missing key, or one of the wrong type, leaves the current value as it is. Empty lists are not
// written, so reading such a record does not empty a list the offer already holds.
bool SegmentedOffer::TryDeserialize(const Json& input) {
  if (const Json* value = input.Find("slotsHard"); value && value->IsBool()) _slotsHard = value->As<bool>();
  if (const Json* value = input.Find("bonusPack"); value && value->IsObject())
    _bonusConsumables = OfferXml::ReadCounts(*value);
  if (const Json* value = input.Find("slots"); value && value->IsObject()) {
    std::vector<Ref<SegmentedOfferSlot>> read;
    for (const auto& member : value->Members()) {
      const auto slot = New<SegmentedOfferSlot>();
      slot->TryDeserialize(member.Value);
      read.push_back(slot);
    }
    _slots = std::move(read);
  }
  return BaseOffer::TryDeserialize(input);
}

}  // namespace Tidewell
