/*
 * Runs the piggy bank: completed orders add to a consumable, and a purchase pays its count out as
 * real diamonds. The content is no field of the offer; CurrentHard reads it from the player's
 * consumables, and the state, the cap and the sale all follow from that count. OnMessage hands
 * each order to Earn, which clamps, adds and announces the reward. TryPurchase records the goods,
 * buys, completes the offer and then writes what is owed. Limits and rewards come from the
 * server's XML pack or from the stored JSON record.
 */
#include "game/commerce/offers/piggy_bank/piggy_bank_offer.h"

#include "base/async/scope_guard.h"
#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/xml/xml.h"
#include "game/commerce/offers/offer_factory.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/offers/popups/offer_popup_models.h"
#include "game/commerce/store/i_purchase_restore_service.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/network/network_service.h"
#include "game/orders/beach/beach_order_controller.h"
#include "game/orders/boat/boat_orders_controller.h"
#include "game/orders/model/complete_order_container.h"
#include "game/orders/orders_messages.h"
#include "game/orders/tunnel/tunnel_orders_controller.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/loading/waiting_popups.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {
namespace {

// Children named "entry" with a "string" key and an unsigned "integer"; a key given twice spoils the whole item.
std::map<std::string, uint32_t> ReadEntryMap(const XmlElement& element) {
  std::map<std::string, uint32_t> entries;
  for (const auto& entry : element.Children("entry")) {
    const auto key = entry.Child("string");
    const auto value = entry.Child("integer");
    // An incomplete entry is skipped, while a number that does not parse is kept as 0.
    if (!key || !value) continue;
    // emplace leaves an existing key alone and returns false for it, which is how a repeated key
    // is noticed.
    if (!entries.emplace(key->InnerText(), ParseUInt32(value->InnerText()).value_or(0)).second)
      throw FormatError("The piggy bank's list names '" + key->InnerText() + "' twice");
  }
  return entries;
}

std::map<std::string, uint32_t> ReadCountMap(const Json& object) {
  std::map<std::string, uint32_t> counts;
  // Members that are not numbers are left out. A negative value becomes 0, as converting it to an
  // unsigned type would be undefined; a fraction is cut, so 2.7 gives 2.
  for (const auto& [key, value] : object.Members())
    if (value.IsNumber()) counts[key] = value.As<double>() < 0 ? 0 : static_cast<uint32_t>(value.As<double>());
  return counts;
}

Json WriteCountMap(const std::map<std::string, uint32_t>& counts) {
  Json object = Json::Object();
  for (const auto& [key, count] : counts) object.Set(key, count);
  return object;
}

}  // namespace

REGISTER_OFFER_CLASS(PiggyBankOffer, "piggy_bank_offer");

PiggyBankOffer::PiggyBankOffer(std::string uid, std::string className)
    : BaseOffer(std::move(uid), std::move(className)) {}

uint32_t PiggyBankOffer::CurrentHard() const {
  if (!_diamondConfig) return 0;
  const int count = ConsumableUtility::GetConsumableCount(_diamondConfig->Uid());
  // A negative count would wrap to a huge unsigned number and make the bank look full.
  return count < 0 ? 0 : static_cast<uint32_t>(count);
}

PiggyBankState PiggyBankOffer::GetPiggyBankState() const {
  const uint32_t current = CurrentHard();
  // Zero is tested first, so an empty bank is NotStarted even when the minimum is 0. With limits
  // 100 and 500, a count of 99 is Insufficient, 100 is Sufficient and 500 is Full.
  if (current == 0) return PiggyBankState::NotStarted;
  if (current < _minHard) return PiggyBankState::Insufficient;
  if (current >= _maxHard) return PiggyBankState::Full;
  return PiggyBankState::Sufficient;
}

// Adds to the base's conditions that the minimum has been reached, so a bank too empty to sell
// gets no last showing.
bool PiggyBankOffer::NeedToShowLastChance() const {
  const PiggyBankState state = GetPiggyBankState();
  return BaseOffer::NeedToShowLastChance() && (state == PiggyBankState::Sufficient || state == PiggyBankState::Full);
}

Task<> PiggyBankOffer::OnInitialize() {
  // Subscribed before the load is awaited, so that an order rewarded meanwhile is not missed; Earn
  // copes with a diamond that is still unknown.
  _disposable = Message::Orders::RewardReceived::Subscribe(this, &PiggyBankOffer::OnMessage, 0);
  _diamondConfig = co_await Global::Config::Consumable::LoadPiggyBankDiamondConfig();
  co_await BaseOffer::OnInitialize();
}

void PiggyBankOffer::OnRelease() {
  _disposable = {};
  BaseOffer::OnRelease();
}

void PiggyBankOffer::Start(DateTime serverTime, DateTime endTime) {
  BaseOffer::Start(serverTime, endTime);
  EmptyPiggyBank().Forget();
}

Task<> PiggyBankOffer::EmptyPiggyBank() {
  // Loads the diamond itself instead of using _diamondConfig, which may not be set yet when the
  // offer starts.
  const auto diamond = co_await Global::Config::Consumable::LoadPiggyBankDiamondConfig();
  if (!diamond) co_return;
  // Sets the count to 0 outright, so whatever an earlier run left behind goes too.
  SetConsumablesCommand{.Consumables = {{diamond, 0}}, .SourceActionName = "piggy_bank"}.Execute().Forget();
}

uint32_t PiggyBankOffer::GetReward(const CompleteOrderContainer& completion) const {
  // A customer's own entry wins over the place of the order, even when it is 0: with 5 for the
  // boat and 8 for this customer, a boat order gives 8.
  if (const auto found = _rewardByCustomer.find(completion.Customer); found != _rewardByCustomer.end())
    return found->second;
  const auto& giver = completion.ControllerData;
  if (Is<BoatOrdersControllerData>(giver)) return _boatOrdersReward;
  if (Is<BeachOrderControllerData>(giver)) return _beachOrdersReward;
  if (Is<TunnelOrdersControllerData>(giver)) return _tunnelOrdersReward;
  // An order from anywhere else is worth nothing, and Earn then stops without a message.
  return 0;
}

void PiggyBankOffer::OnMessage(const Message::Orders::RewardReceived& message) {
  if (State() != OfferState::Started) return;
  Earn(message.CompletionData).Forget();
}

// Takes the order by value because the coroutine can outlast the message that brought it.
Task<> PiggyBankOffer::Earn(CompleteOrderContainer completion) {
  // An order may come before the piggy bank knows its diamond: it is added once that has loaded.
  if (!_diamondConfig) _diamondConfig = co_await Global::Config::Consumable::LoadPiggyBankDiamondConfig();
  // The state is checked again, as the offer may have ended while the diamond was loading.
  if (!_diamondConfig || State() != OfferState::Started) co_return;
  const uint32_t reward = GetReward(completion);
  const uint32_t current = CurrentHard();
  // The comparison guards the unsigned subtraction, which would wrap for a count above the cap.
  // With a cap of 100, 95 held and a reward of 10, the room is 5 and 5 are added.
  const uint32_t room = current < _maxHard ? _maxHard - current : 0;
  const uint32_t clamped = std::min(reward, room);
  if (clamped == 0) co_return;

  const Ref<PiggyBankOffer> self(this);
  const auto diamond = _diamondConfig;
  const ConsumableChanges changes =
      co_await AddConsumablesCommand{.Consumables = {{diamond, static_cast<int>(clamped)}},
                                     .SourceActionName = "piggy_bank"}
          .Execute();
  // The flying reward needs a customer's position to start from; an order without one is still
  // credited, just without the effect.
  if (completion.ControllerData && completion.ControllerData->GetCustomerPosition)
    EffectUtility::CreateDefaultConsumableEffects(completion.ControllerData->GetCustomerPosition(),
                                                  {New<ItemConsumableAttachment>(diamond, static_cast<int>(clamped))},
                                                  0, 0.15f);
  // Comes after the addition, because TrySerialize puts the current count into the record.
  WriteOffer();
  OnGotReward.Invoke();
  Message::Offers::PiggyBank::Earned::Publish(self, reward, clamped, completion.Customer);
  for (const auto& change : changes) {
    // Only the change to the piggy bank's own diamond matters for the limits.
    if (!change.Config || change.Config->Uid() != diamond->Uid()) continue;
    const int64_t before = change.PreviousCount;
    const int64_t after = change.CurrentCount;
    // Tests for a crossing, not a level, so each limit is announced once on the way up: with a
    // minimum of 100, going from 95 to 105 announces it and 105 to 110 does not. The 64-bit types
    // let signed counts be compared with unsigned limits.
    if (before < int64_t{_minHard} && int64_t{_minHard} <= after) Message::Offers::PiggyBank::ReachedMin::Publish(self);
    if (before < int64_t{_maxHard} && int64_t{_maxHard} <= after) Message::Offers::PiggyBank::ReachedMax::Publish(self);
    break;
  }
}

Task<std::pair<bool, std::optional<std::vector<ConsumableAmount>>>> PiggyBankOffer::TryPurchase() {
  // The amount is read once, and this same list goes to the record, the payout and the result, so
  // they agree whatever happens to the count during the purchase.
  std::vector<ConsumableAmount> consumables{
      {Global::Config::Consumable::GetDiamondConfig(), static_cast<int>(CurrentHard())}};
  const auto journal = Session::Service::Get<IPurchaseRestoreService>();
  // The record has to exist before the store is asked, so that a payment interrupted afterwards
  // leaves a trace of what it was for.
  const std::string purchaseId =
      co_await journal->CreateOfferConsumablesRecord(_realProductUid, Uid(), consumables, {});
  const auto waiting = New<EmptyPopupModel>();
  co_await ShowElementCommand(waiting, true).Execute();
  // The end of the session may run it, when the interface is gone.
  const ScopeGuard hideWaiting([waiting] { HideElementSafeCommand(waiting).Execute().Forget(); });
  if (!co_await BuyProduct(_realProductUid)) {
    // Nothing was sold, so nothing is owed and the record goes.
    journal->Clear(purchaseId);
    co_return {false, std::nullopt};
  }
  journal->SetVerified(purchaseId);
  // Runs on every way out from here, exceptions included. As locals are destroyed in reverse
  // order, it runs after the held writes below have been released.
  const ScopeGuard givenUp([journal, purchaseId] { journal->GiveUp(purchaseId); });
  // The goods owed and the mark go in one write, before the box, as a slot's do.
  std::optional<HeldStateWrites> writes(std::in_place, "PiggyBankOffer");
  // Capturing writes by reference relies on this call being awaited here, which keeps the local
  // alive while the callback runs.
  co_await FinalizePurchase(consumables, {}, [&writes, journal, purchaseId](this auto) -> Task<> {
    co_await journal->WriteToState(purchaseId);
    // Released before the flush, so that the mark and the goods are there to be sent by it.
    writes.reset();
    Session::Service::Get<INetworkService>()->FlushNetworkData();
  });
  co_return {true, consumables};
}

// Wraps the caller's callback so that completing the offer becomes part of the same step of the
// base's purchase.
Task<> PiggyBankOffer::FinalizePurchase(std::vector<ConsumableAmount> consumables, std::string slotUid,
                                        std::function<Task<>()> owed) {
  const Ref<PiggyBankOffer> self(this);
  co_await BaseOffer::FinalizePurchase(std::move(consumables), std::move(slotUid),
                                       [self, owed = std::move(owed)](this auto) -> Task<> {
                                         // Must precede owed: TryPurchase's callback ends the
                                         // holding of writes, and the completion belongs among
                                         // those held.
                                         self->Complete();
                                         // The callback is empty by default, and calling an empty
                                         // std::function throws.
                                         if (owed) co_await owed();
                                       });
}

Ref<BaseOfferPopupModel> PiggyBankOffer::CreatePopupModel() {
  if (ClassName() == "piggy_bank_offer") return New<PiggyBankOfferPopupModel>(Ref<IOffer>(this));
  return NoPopupModel();
}

void PiggyBankOffer::ParseChosenOfferPack(const XmlElement& pack) {
  BaseOffer::ParseChosenOfferPack(pack);
  // All slots fill the same two fields, so a later slot replaces an earlier one's values; an empty
  // product id replaces nothing.
  if (const auto slots = pack.Child("slots"))
    for (const auto& slot : slots->Children("offerSlot")) {
      if (const auto product = slot.Child("realProductID"); product && !product->InnerText().empty())
        _realProductUid = product->InnerText();
      if (const auto consumables = slot.Child("consumables")) _consumables = ReadEntryMap(*consumables);
    }
  if (const auto info = pack.Child("piggyBankOfferPackInfo")) {
    // A missing or unreadable number becomes 0 here, whereas the JSON reader leaves the field as
    // it was.
    const auto number = [&](const char* name) {
      const auto child = info->Child(name);
      return child ? ParseUInt32(child->InnerText()).value_or(0) : 0u;
    };
    _minHard = number("minHard");
    _maxHard = number("maxHard");
    _boatOrdersReward = number("boatOrdersReward");
    _beachOrdersReward = number("beachOrdersReward");
    _tunnelOrdersReward = number("tunnelOrdersReward");
    if (const auto byCustomer = info->Child("rewardByCustomer")) _rewardByCustomer = ReadEntryMap(*byCustomer);
  }
}

bool PiggyBankOffer::TrySerialize(Json& output) const {
  output.Set("realProductUID", _realProductUid);
  output.Set("minHard", _minHard);
  output.Set("maxHard", _maxHard);
  output.Set("boatOrdersReward", _boatOrdersReward);
  output.Set("beachOrdersReward", _beachOrdersReward);
  output.Set("tunnelOrdersReward", _tunnelOrdersReward);
  // Written for information: TryDeserialize does not read it back, since the count lives in the
  // player's consumables.
  output.Set("currentHard", CurrentHard());
  output.Set("offerPackUID", OfferPackUid());
  // Empty maps are left out; reading a record without them keeps the field's present value, which
  // is empty in a new offer.
  if (!_consumables.empty()) output.Set("consumables", WriteCountMap(_consumables));
  if (!_rewardByCustomer.empty()) output.Set("rewardByCustomer", WriteCountMap(_rewardByCustomer));
  return BaseOffer::TrySerialize(output);
}

bool PiggyBankOffer::TryDeserialize(const Json& input) {
  // A key that is absent or not a number leaves its field untouched, and a negative number is
  // stored as 0.
  const auto number = [&](const char* key, uint32_t& field) {
    if (const Json* value = input.Find(key); value && value->IsNumber())
      field = value->As<double>() < 0 ? 0 : static_cast<uint32_t>(value->As<double>());
  };
  if (const Json* value = input.Find("realProductUID"); value && value->IsString()) _realProductUid = value->String();
  number("minHard", _minHard);
  number("maxHard", _maxHard);
  number("boatOrdersReward", _boatOrdersReward);
  number("beachOrdersReward", _beachOrdersReward);
  number("tunnelOrdersReward", _tunnelOrdersReward);
  if (const Json* value = input.Find("consumables"); value && value->IsObject()) _consumables = ReadCountMap(*value);
  if (const Json* value = input.Find("rewardByCustomer"); value && value->IsObject())
    _rewardByCustomer = ReadCountMap(*value);
  // The result is the base's alone, so a record lacking piggy bank fields does not fail for that.
  return BaseOffer::TryDeserialize(input);
}

}  // namespace Tidewell
