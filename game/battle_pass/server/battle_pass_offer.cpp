/*
 * Runs a sale of the season's premium track, from reading the offer to its popup and purchase. The
 * values read give the product, discount text and goods. The popup model captures what it needs in
 * its handlers, and the buy handler publishes the offer messages around the purchase command. A
 * started sale is ended once the pass is held: on a message, at initialization, or when the last
 * of the grants counted here is done.
 */
#include "game/battle_pass/server/battle_pass_offer.h"

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/xml/xml.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/commands/battle_pass_premium_commands.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offer_config.h"
#include "game/commerce/offers/offer_factory.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/store/i_store_service.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/services/localization/localization_utility.h"

namespace Tidewell {

REGISTER_OFFER_CLASS(BattlePassOffer, BattlePassOffer::CLASS_NAME);

namespace {

// Children "entry" of a "string" uid and an unsigned "integer" count; a uid given twice spoils the item.
std::map<std::string, uint32_t> ReadConsumables(const XmlElement& element) {
  std::map<std::string, uint32_t> consumables;
  for (const auto& entry : element.Children("entry")) {
    const auto uid = entry.Child("string");
    const auto count = entry.Child("integer");
    if (!uid || !count) continue;
    // emplace keeps the first entry and reports false for a repeated uid, so the second one throws
    // instead of being added up or dropped. A count that does not parse is stored as 0 and still
    // claims its uid.
    if (!consumables.emplace(uid->InnerText(), ParseUInt32(count->InnerText()).value_or(0)).second)
      throw FormatError("The battle pass sale lists '" + uid->InnerText() + "' twice");
  }
  return consumables;
}

// Parameters are taken by value because the buy handler forgets the task: the coroutine needs its
// own copies once the purchase is awaited and the handler has returned.
Task<> BuyFromPopup(Ref<IBattlePass> season, BattlePassSourceType sourceType, Ref<BattlePassOffer> sale,
                    std::string productId, bool scroll, OfferPopupDescription description) {
  if (sale) Message::Offers::TriedPurchase::Publish(Ref<IOffer>(sale), description, nullptr);
  // When the purchase does not go through, only the attempt has been reported; scrolling, goods
  // and completion depend on success.
  if (!co_await BuyPremiumBattlePassCommand(productId, season, sourceType, sale).Execute()) co_return;
  if (scroll) Message::BattlePass::Visual::ScrollToCharacter::Publish();
  // Without a sale the season's regular product was bought, and there is no offer to report on.
  if (!sale) co_return;
  Message::Offers::BoughtSlot::Publish(Ref<IOffer>(sale), description, nullptr);
  std::vector<Message::Offers::GotReward::Reward> rewards;
  for (const auto& [uid, count] : sale->Consumables()) rewards.push_back({uid, count});
  Message::Offers::GotReward::Publish(Ref<IOffer>(sale), description, std::move(rewards));
  Message::Offers::Completed::Publish(Ref<IOffer>(sale), description);
}

}  // namespace

Ref<BattlePassOffer> BattlePassOffer::FindSale() {
  const auto offers = Session::Provider::TryGet<IOffersProvider>();
  if (!offers) return nullptr;
  for (const auto& [uid, offer] : offers->Offers()) {
    if (uid.empty() || !offer) continue;
    // Idle sales are found too, so a caller that needs a running one must check the state itself,
    // as Create does.
    if (offer->State() != OfferState::Started && offer->State() != OfferState::Idle) continue;
    if (offer->Subtype() != std::optional<std::string>(BattlePassOffer::SUBTYPE)) continue;
    // The first offer of the subtype settles the search: if it is of another class the cast gives
    // null, and later offers are not looked at.
    return As<BattlePassOffer>(offer);
  }
  return nullptr;
}

bool BattlePassOffer::IsPassHeld() {
  const auto season = BattlePassLocation::ActiveSeason();
  return season && season->IsPremium();
}

void BattlePassOffer::EndSalesOfAHeldPass() {
  const auto offers = Session::Provider::TryGet<IOffersProvider>();
  if (!offers || !IsPassHeld()) return;
  // Collected first, so that the walk over the provider's offers is over before a sale is ended; a
  // change to that collection in mid-walk could invalidate the iteration.
  std::vector<Ref<BattlePassOffer>> sales;
  for (const auto& [uid, offer] : offers->Offers())
    if (const auto sale = As<BattlePassOffer>(offer)) sales.push_back(sale);
  for (const auto& sale : sales) sale->EndIfPassHeld();
}

namespace {
// The number of Grant objects alive. It is a count and not a flag so that grants may overlap: with
// two alive, the first to go leaves 1 and ends nothing, the second leaves 0 and the sales are
// looked at.
int grantsUnderWay = 0;
}  // namespace

BattlePassOffer::Grant::Grant() { ++grantsUnderWay; }

BattlePassOffer::Grant::~Grant() {
  if (--grantsUnderWay == 0) EndSalesOfAHeldPass();
}

void BattlePassOffer::OnPremiumToggle(const Message::BattlePass::Premium::Toggle& message) {
  // During a grant the toggle is passed over, since skipping the sale here would end it before the
  // purchase can report it completed. The last Grant's destructor makes up for it.
  if (message.Enabled && grantsUnderWay == 0) EndIfPassHeld();
}

// A sale left running once the pass is held would sell the player what he has, at a price that buys nothing.
void BattlePassOffer::EndIfPassHeld() {
  // Only a started sale is skipped; one that has not started is held back by TryFirstStart
  // instead.
  if (State() != OfferState::Started || !IsPassHeld()) return;
  Log::Info("BattlePassOffer " + Uid() + " ends: the season pass it sells is held");
  Skip();
}

bool BattlePassOffer::TryFirstStart(DateTime currentTime) {
  if (IsPassHeld()) {
    Log::Info("BattlePassOffer " + Uid() + " does not start: the season pass it sells is held");
    return false;
  }
  return BaseOffer::TryFirstStart(currentTime);
}

Task<> BattlePassOffer::OnInitialize() {
  co_await BaseOffer::OnInitialize();
  // The season may come after the offers at start-up; a stored sale is looked at again once it has come.
  _seasonLoaded = Message::BattlePass::StateUpdated::Subscribe(this, &BattlePassOffer::EndIfPassHeld);
  _premiumToggled = Message::BattlePass::Premium::Toggle::Subscribe(this, &BattlePassOffer::OnPremiumToggle);
  // Checked after subscribing, so a season that is already there is dealt with now and a later one
  // by the messages.
  EndIfPassHeld();
}

void BattlePassOffer::OnRelease() {
  // Both subscriptions are given up before the base release, so that a message does not reach an
  // offer that is half released.
  _seasonLoaded = {};
  _premiumToggled = {};
  BaseOffer::OnRelease();
}

std::vector<std::pair<std::string, int>> BattlePassOffer::Consumables() const {
  std::vector<std::pair<std::string, int>> consumables;
  for (const auto& [uid, count] : _consumables) consumables.emplace_back(uid, static_cast<int>(count));
  return consumables;
}

// Every slot is read in turn, so the last one's values stay.
void BattlePassOffer::ParseSale(const XmlElement& item) {
  for (const auto& pack : item.Children("chosenOfferPack"))
    for (const auto& slots : pack.Children("slots"))
      for (const auto& slot : slots.Children("offerSlot"))
        for (const auto& field : slot.Children()) {
          const std::string name = field.LocalName();
          if (name == "realProductID")
            _realProductId = field.InnerText();
          else if (name == "discountText")
            _discountText = field.InnerText();
          else if (name == "consumables")
            _consumables = ReadConsumables(field);
        }
}

bool BattlePassOffer::TryDeserialize(const XmlElement& input) {
  // Runs before the base reads anything: a uid listed twice throws out of here, and the base part
  // is then not read.
  ParseSale(input);
  return BaseOffer::TryDeserialize(input);
}

bool BattlePassOffer::TryDeserialize(const Json& input) {
  if (input.IsObject())
    for (const auto& [key, value] : input.Members()) {
      // A value that is not a string, such as a number, is taken as its text. A key that is absent
      // leaves its field as it was.
      if (key == "realProductUID") _realProductId = value.IsString() ? value.String() : value.ToText();
      if (key == "discountText") _discountText = value.IsString() ? value.String() : value.ToText();
    }
  return BaseOffer::TryDeserialize(input);
}

bool BattlePassOffer::TrySerialize(Json& output) const {
  // These keys must match the ones the JSON reader compares with, or a stored sale loses its
  // product on loading. The goods are not written here.
  output.Set("realProductUID", _realProductId);
  output.Set("discountText", _discountText);
  return BaseOffer::TrySerialize(output);
}

Ref<BaseOfferPopupModel> BattlePassOffer::CreatePopupModel() {
  if (ClassName() != CLASS_NAME) {
    LogUnknownArgumentError("ClassName", ClassName());
    return nullptr;
  }
  const auto module = BattlePassLocation::ActiveModule();
  const auto season = module ? module->BattlePass() : nullptr;
  if (!season || !module->LocationEventConfig()) {
    Log::Warning("BattlePassOffer: no battle pass season runs for the sale " + Uid());
    return nullptr;
  }
  // Set before the popup model is made, because ViewReference hands out this field. Without an
  // overrider the reference keeps its earlier value.
  if (const auto& look = module->LocationEventConfig()->SeasonViewOverrider())
    _viewReference = look->PremiumPopupReference();
  return BattlePassOfferPopupModel::Create(season, BattlePassSourceType::Offer, Ref<IOffer>(this), false);
}

Ref<BattlePassOfferPopupModel> BattlePassOfferPopupModel::Create(Ref<IBattlePass> season,
                                                                 BattlePassSourceType sourceType, Ref<IOffer> offer,
                                                                 bool scrollOnPurchase) {
  const Ref<BattlePassOffer> sale = BattlePassOffer::FindSale();
  std::string productId = season->Config()->RealProductId();
  std::string discount;
  // Only a started sale changes the price. With an idle one the popup shows the season's own
  // product and an empty discount.
  if (sale && sale->State() == OfferState::Started) {
    productId = sale->RealProductId();
    discount = sale->DiscountText();
    // With a localization key, the sale's text becomes the value put in for the "discount" tag;
    // without one it is shown as it stands.
    if (sale->Config() && !sale->Config()->DiscountLocalizationKey().empty())
      discount = LocalizationUtility::LocalizeWithTag(sale->Config()->DiscountLocalizationKey(), "discount", discount);
  }
  const auto model = New<BattlePassOfferPopupModel>(std::move(offer));
  if (const auto store = Session::Service::TryGet<IStoreService>())
    model->LocalizedPrice = store->GetLocalizedPrice(productId);
  model->LocalizedDiscount = discount;
  // What the handlers use is fixed now, not when the player taps.
  model->OnBuyClicked = [season, sourceType, sale, productId, scrollOnPurchase](OfferPopupDescription description) {
    BuyFromPopup(season, sourceType, sale, productId, scrollOnPurchase, description).Forget();
  };
  // The cancellation is published for the regular popup too, the closing of an offer popup only
  // when there is a sale.
  model->OnCloseClicked = [season, sourceType, sale] {
    Message::BattlePass::Premium::CanceledPurchase::Publish(season, sourceType);
    if (sale) Message::Offers::ClosedPopup::Publish(Ref<IOffer>(sale));
  };
  return model;
}

}  // namespace Tidewell
