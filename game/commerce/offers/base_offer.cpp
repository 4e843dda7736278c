/*
 * Carries an offer from its start to its completion, skipping or waiting, and grants what was
 * bought through it. Start, Complete, Skip and Wait change the state through SetState, so that a
 * derived class hears of it, and then save the record with WriteOffer. A countdown to the end time
 * runs while the offer is started, and its end leads to Skip. The record is read straight into the
 * fields and starts nothing, so it has to be loaded before OnInitialize, which resumes the
 * countdown of a started offer. A purchase is first recorded as owed, then shown in a popup, and
 * paid once the player picks it up.
 */
#include "game/commerce/offers/base_offer.h"

#include <re2/re2.h>

#include "base/async/task_source.h"
#include "base/json/json.h"
#include "base/text/text.h"
#include "base/xml/xml.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/offers/offer_commands.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/offers/popups/base_offer_popup_model.h"
#include "game/commerce/store/purchase_utility.h"
#include "game/core/documents/xml_reading.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/text/strings.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/consumables_to_location_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/levels/level_commands.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/narrative/nodes/node.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/profile/player/add_level_up_rewards_command.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"

namespace Tidewell {
namespace {

// Serves both directions of the conversion, so a text changed here no longer matches records
// already saved with the old one. Completed is stored as "complete", without the final d.
constexpr std::pair<OfferState, const char*> STATE_TEXTS[] = {{OfferState::Idle, "idle"},
                                                              {OfferState::Started, "started"},
                                                              {OfferState::Completed, "complete"},
                                                              {OfferState::Skipped, "skipped"},
                                                              {OfferState::Pending, "pending"}};

// An element's text as a bool by its first letter; anything else is logged and keeps the value.
void ReadBool(const std::string& text, bool& field) {
  if (const auto value = GetXmlValue<bool>(text)) field = *value;
}

// A decimal that does not parse is 0.
int32_t ReadInt32OrZero(const std::string& text) { return ParseInt32(text).value_or(0); }

}  // namespace

// The match is exact and case-sensitive: "started" gives Started, while "Started", an empty text
// or no value at all is logged and gives Idle.
OfferState OfferStateConverter::ToEnum(const std::optional<std::string>& value) {
  if (value)
    for (const auto& [state, text] : STATE_TEXTS)
      if (*value == text) return state;
  LogUnknownArgumentError("value", value.value_or("null"));
  return OfferState::Idle;
}

// A state missing from the table is logged and written as "idle", so it would come back as Idle on
// the next load.
std::string OfferStateConverter::ToString(OfferState value) {
  for (const auto& [state, text] : STATE_TEXTS)
    if (state == value) return text;
  LogUnknownArgumentError("value", std::to_string(static_cast<int>(value)));
  return "idle";
}

BaseOffer::BaseOffer(std::string uid, std::string className) : _className(std::move(className)), _uid(std::move(uid)) {}

// Calls the OnStateUpdate hook even when the state stays the same. The hook runs before the caller
// has updated times or counters that follow, and before the record is saved.
void BaseOffer::SetState(OfferState state) {
  _state = state;
  OnStateUpdate();
}

// Both times are held as unsigned 32-bit server times, the form in which the record stores them,
// and are converted to DateTime on each read.
DateTime BaseOffer::StartTime() const { return ToDateTime(_startTime); }
void BaseOffer::SetStartTime(DateTime time) { _startTime = ToServerTime(time); }
DateTime BaseOffer::EndTime() const { return ToDateTime(_endTime); }
void BaseOffer::SetEndTime(DateTime time) { _endTime = ToServerTime(time); }

// Zero means that no countdown is running, not that the end time has passed: a started offer also
// gives zero until OnInitialize or Start has made its timer.
TimeSpan BaseOffer::TimeLeft() const { return _activeTimer ? _activeTimer->TimeLeft() : TimeSpan{}; }

namespace OffersUtility {

// The window includes the end time and excludes its last moment. With an end at 1000 s and an
// active time of 300 s, 1000 and 1299 are inside, 999 and 1300 are not. An active time of 0 leaves
// no window at all.
bool HasPendingLastChance(const IOffer& offer) {
  const DateTime now = ITimeService::Now();
  return now >= offer.EndTime() && now < offer.EndTime() + offer.LastChanceActiveTime();
}

}  // namespace OffersUtility

// Holds at most until the last-chance popup has been shown once, since ShowPopup sets and saves
// that flag. An offer skipped before its end time does not qualify until that time is reached.
bool BaseOffer::NeedToShowLastChance() const {
  return _canShowLastChance && !_showedLastChancePopup && _state == OfferState::Skipped &&
         OffersUtility::HasPendingLastChance(*this);
}

// Unlike NeedToShowLastChance, this looks at neither the state nor whether the popup was already
// shown, so it can hold while the offer is still Started.
bool BaseOffer::CheckLastChanceBeforeAutoClose() const {
  return _canShowLastChance && OffersUtility::HasPendingLastChance(*this);
}

Task<> BaseOffer::OnInitialize() {
  // The timer is not part of the record, so a loaded offer that was running needs a new one, built
  // from its saved end time.
  if (_state == OfferState::Started) StartTimer();
  _reflexes.clear();
  if (_config && !_config->Reflexes().empty()) {
    const auto sharedData = New<SharedData>();
    // Each offer runs deep copies, so what its reflexes change while running does not reach the
    // config's own objects. Null entries are dropped, and all the copies are initialized with one
    // SharedData.
    for (const auto& reflex : _config->Reflexes())
      if (reflex) _reflexes.push_back(DeepCopy(reflex));
    NodeExtensions::Initialize(_reflexes, sharedData);
  }
  co_return;
}

void BaseOffer::OnRelease() {
  ReleaseTimer();
  // The list is moved out first, so the member is already empty while the reflexes are being
  // released.
  NodeExtensions::Release(std::exchange(_reflexes, {}));
}

void BaseOffer::SetConfig(Ref<IOfferConfig> offerConfig) {
  _config = std::move(offerConfig);
  // A null config leaves the slot layer at its last value, which is Slot1 for a new offer.
  if (_config) _slotLayer = _config->SlotLayer();
}

// The end time must be settled before StartTimer, which counts down to it, and all fields must be
// set before WriteOffer saves them.
void BaseOffer::Start(DateTime serverTime, DateTime endTime) {
  SetState(OfferState::Started);
  // A default DateTime means that no end was given. The duration then decides: a start at 1000 s
  // with a duration of 3600 s ends at 4600 s. With neither, the end time stays as it was, which
  // for a new offer is DEFAULT_END_TIME.
  if (endTime != DateTime{})
    SetEndTime(endTime);
  else if (Duration() > TimeSpan::zero())
    SetEndTime(serverTime + Duration());
  _startTime = ToServerTime(serverTime);
  ++_countStarted;
  StartTimer();
  // The hook runs ahead of WriteOffer, so fields that an override sets here go into the same save.
  WriteStartOfferData();
  WriteOffer();
  Message::Offers::Started::Publish(Ref<IOffer>(this));
}

void BaseOffer::Complete() {
  // A bought-out offer must not run out later and be stored as skipped.
  ReleaseTimer();
  _completedTime = ToServerTime(ITimeService::Now());
  SetState(OfferState::Completed);
  // Counted before the save and before the Ended message, so both the record and the listeners see
  // the new count.
  ++_countCompleted;
  WriteOffer();
  Message::Offers::Ended::Publish(Ref<IOffer>(this), true);
}

void BaseOffer::Skip() {
  // Skipped before its time, an offer must not run out later and end a second time.
  ReleaseTimer();
  _completedTime = ToServerTime(ITimeService::Now());
  SetState(OfferState::Skipped);
  WriteOffer();
  // The skip is saved with or without a config, but listeners are told of it just when there is
  // one. The false tells them that the offer ended without being completed.
  if (_config) Message::Offers::Ended::Publish(Ref<IOffer>(this), false);
}

// Changes just the state and the record: the times and counters stay as they are, and no offer
// message is published.
void BaseOffer::Wait() {
  SetState(OfferState::Pending);
  WriteOffer();
}

// Returns false with nothing changed when the current location does not suit the offer, so the
// caller can try again later. No end time is passed on, which leaves it to the duration.
bool BaseOffer::TryFirstStart(DateTime currentTime) {
  if (!CheckShowInLocation()) return false;
  Start(currentTime);
  return true;
}

void BaseOffer::StartTimer() {
  // Drops a countdown that is still running, so that a second start cannot leave two timers that
  // both end the offer.
  ReleaseTimer();
  // Created stopped, so that both handlers are attached before it can tick or complete. The local
  // reference keeps the timer alive through Start(), even if a handler clears the member
  // meanwhile.
  const auto timer = _activeTimer = Timer::Create(EndTime(), AutoStart::No);
  timer->TickEvent
      .Subscribe(this,
                 [this] {
                   if (_activeTimer) _onTimerTick.Invoke(_activeTimer->TimeLeft());
                 })
      .Detach();
  timer->CompletedEvent.Subscribe(this, [this] { OnTimerCompleted(); }).Detach();
  timer->Start();
}

void BaseOffer::ReleaseTimer() {
  // The member is cleared before Release() is called, so a repeated or nested call finds null and
  // does nothing.
  if (const auto timer = std::exchange(_activeTimer, nullptr)) timer->Release();
}

void BaseOffer::OnTimerCompleted() {
  ReleaseTimer();
  // Listeners run before Skip, so they still see the state from before the skip, though TimeLeft()
  // is already zero.
  _onTimerEnd.Invoke();
  Skip();
}

bool BaseOffer::MatchesLocation(const std::string& locationUid) {
  // The pattern is remembered even when it fails to compile, so a broken one is logged once and
  // not at every check. A location changed by a later load is noticed here and compiled anew.
  if (_compiledPattern != _locationToShowIn) {
    _compiledPattern = _locationToShowIn;
    auto pattern = std::make_shared<const RE2>(_locationToShowIn, RE2::Quiet);
    _locationPattern = pattern->ok() ? std::move(pattern) : nullptr;
    if (!_locationPattern)
      Log::Warning("Offer " + _uid + " has a location pattern that is no regular expression: " + _locationToShowIn);
  }
  // A partial match is enough: the pattern "town" also accepts "old_town_2". A pattern meant for
  // one exact location needs ^ and $.
  return _locationPattern && RE2::PartialMatch(locationUid, *_locationPattern);
}

// The location pattern and the location type must both agree, and the pattern is tested first, so
// it can rule out a town too. With a blank pattern, _showInUnderwater set and _showInLocation not,
// the offer shows in towns and under water but not on expeditions.
bool BaseOffer::CheckShowInLocation() {
  const auto service = LocationUtility::Service();
  // Without a location service the pattern is matched against an empty uid, which few patterns
  // accept; ".*" is one that does.
  if (!IsBlank(_locationToShowIn) && !MatchesLocation(service ? service->GetCurrentLocationUid() : std::string()))
    return false;
  // An unknown location type counts as a town, where neither flag is needed.
  switch (LocationUtility::GetCurrentLocationType().value_or(LocationType::Town)) {
    case LocationType::Town:
      return true;
    case LocationType::PermanentExpedition:
    case LocationType::TemporaryExpedition:
    case LocationType::DecorationLocation:
      return _showInLocation;
    case LocationType::UnderWater:
      return _showInUnderwater;
    default:
      return false;
  }
}

AssetReference BaseOffer::ViewReference() const { return _config ? _config->PopupReference() : AssetReference(); }

Ref<BaseOfferPopupModel> BaseOffer::NoPopupModel() const {
  LogUnknownArgumentError("ClassName", _className);
  return nullptr;
}

// Marks the offer as seen and its last chance as used before the popup is put up, and saves both
// with one write. A class without a popup returns first, so its offer stays unseen.
void BaseOffer::ShowPopup(OfferShowReason showReason, std::optional<TimeSpan> overrideLastChanceTime, bool reopen) {
  const auto model = CreatePopupModel();
  if (!model) return;
  model->OverrideLastChanceTime = overrideLastChanceTime;
  model->SetShowReason(showReason);
  if (!_seen) model->SetFirstTime(true);
  if (showReason == OfferShowReason::LastChance) model->SetLastChance(true);

  bool shownLastChance = false;
  // Depends on the offer's own state and not on showReason, so a popup opened from the icon during
  // the last-chance window uses up the last chance as well.
  if (NeedToShowLastChance()) _showedLastChancePopup = shownLastChance = true;
  if (model->FirstTime()) {
    _seen = true;
    WriteOffer();
  } else if (shownLastChance) {
    WriteOffer();
  }

  // Only the icon's tap and the popup's own way back (a last chance declined) answer the player.
  const bool comesByItself = showReason != OfferShowReason::Icon && !reopen;
  // Opened is published just for a popup newly put up: not when an open one was refreshed, and not
  // on a reopen, which continues a showing that was already announced.
  if (TryShowPopup(model, overrideLastChanceTime, comesByItself) && !reopen)
    Message::Offers::Opened::Publish(Ref<IOffer>(this), model->Description());
}

bool BaseOffer::TryShowPopup(const Ref<BaseOfferPopupModel>& model, std::optional<TimeSpan> overrideLastChanceTime,
                             bool comesByItself) {
  // Just a last-chance popup looks for an open one to reuse. Other popups, and a last chance
  // without a UI service, go straight to ShowElementCommand.
  if (const auto ui = Session::Service::TryGet<IUiService>(); ui && model->LastChance()) {
    Ref<BaseOfferPopupModel> open;
    ui->HasActiveElement([&](const Ref<IUiElementHandler>& handler) {
      const auto shown = As<BaseOfferPopupModel>(handler->Model());
      // The open popup must have the same model type and belong to the same offer, so another
      // offer's popup of this type is left alone.
      if (!shown || shown->TypeName() != model->TypeName() || !shown->Offer() || shown->Offer()->Uid() != _uid)
        return false;
      open = shown;
      return true;
    });
    if (open) {
      // The new time has to be set before UpdateModel, which refreshes the popup already on
      // screen.
      open->OverrideLastChanceTime = overrideLastChanceTime;
      open->UpdateModel();
      return false;
    }
  }
  ShowElementCommand(model, true, ViewReference(), UiElementLayer::Default)
      .ComingByItself(comesByItself)
      .Execute()
      .Forget();
  // The command is not awaited, so true means that a popup was requested, not that it has finished
  // opening.
  return true;
}

Task<bool> BaseOffer::BuyProduct(std::string realProductUid) {
  try {
    // Awaited inside the try, so that a failure during the purchase is caught here and becomes
    // false instead of reaching the caller.
    co_await BuyProductCommand{.ProductUid = realProductUid, .PurchaseSource = Ref<IPurchaseSource>(this)}.Execute();
    co_return true;
  } catch (const std::exception&) {
    // The command has already warned the player, or logged the cancellation.
  }
  co_return false;
}

Task<> BaseOffer::FinalizePurchase(std::vector<ConsumableAmount> consumables, std::string slotUid,
                                   std::function<Task<>()> owed) {
  // The empty third argument is the box title's localization key: this path sets no title of its
  // own.
  co_await TakeConsumables(std::move(consumables), std::move(slotUid), {}, std::move(owed));
}

Ref<IUiElementModel> BaseOffer::GetRewardPopupModel(const std::string&) { return nullptr; }

// The order protects the purchase: the goods are recorded as owed, then `owed` runs, then the
// popup is shown, and the payment comes last. A stop after the record leaves the goods owed and
// not lost.
Task<> BaseOffer::TakeConsumables(std::vector<ConsumableAmount> consumables, std::string slotUid,
                                  std::string boxTitleLocalizationKey, std::function<Task<>()> owed) {
  std::string grantLocation;
  if (const auto toLocation = co_await Global::Config::LoadConsumablesToLocationConfig())
    for (const auto& entry : toLocation->ConsumablesToLocation()) {
      if (!entry.Consumable()) continue;
      const bool bought = std::ranges::any_of(consumables, [&](const ConsumableAmount& amount) {
        return amount.Config && amount.Config->Uid() == entry.Consumable()->Uid();
      });
      // The whole purchase gets one location, and the last matching entry wins: if the config
      // lists A for "loc1" and then B for "loc2" and both were bought, everything goes to "loc2".
      // With no match the location stays empty.
      if (bought && !entry.Consumable()->Uid().empty()) grantLocation = entry.LocationUid();
    }

  for (const ConsumableAmount& amount : consumables)
    if (amount.Config) Message::LocationItem::Given::Publish(amount.Config->Uid());

  // From the box's showing until it is picked up, the goods are owed: a session that ends on the box leaves them to
  // the next start's list of what is still the player's, rather than paid with nothing shown.
  ConsumableCounts owedCounts;
  for (const ConsumableAmount& amount : consumables)
    if (amount.Config && amount.Count > 0) owedCounts.push_back({amount.Config->Uid(), amount.Count});
  co_await AddLevelUpRewardsCommand(std::move(owedCounts), PurchaseSource).Execute();
  // An exception from this callback leaves the method before anything is shown or paid, with the
  // goods already recorded as owed.
  if (owed) co_await owed();
  const CancellationToken session = Session::Token();

  // The popup receives this source and the grant below waits on its task, so payment follows the
  // pick-up and not the mere showing.
  const TaskSource<> pickedUp;
  std::vector<Ref<IItemAttachment>> attachments;
  // Just item configs can be drawn as attachments. Other consumables are missing from the popup
  // but are still paid, since the payment uses the full list.
  for (const ConsumableAmount& amount : consumables)
    if (const auto item = As<IItemConfig>(amount.Config))
      attachments.push_back(New<ItemAttachment>(item, amount.Count));

  // A null model, the base's answer, or one that is not an IGiveRewardPopup falls back to the
  // reward box.
  const auto custom = As<IGiveRewardPopup>(GetRewardPopupModel(slotUid));
  // The OnHide handlers hold this reference, so the offer stays alive for as long as the popup may
  // still call back.
  const Ref<BaseOffer> self(this);
  Ref<IUiElementHandler> shown;
  if (!custom) {
    const auto box = New<GiveRewardsFromBoxPopupModel>();
    box->TitleLocalizationKey = boxTitleLocalizationKey;
    box->Rewards = attachments;
    box->BoxAnimationName = _config ? _config->RewardBoxAnimationName() : std::string("box_blue_active");
    box->OnHide = [self, attachments] { self->RewardBoxPopupClose(attachments); };
    box->PickUpCompletionSource = pickedUp;
    // After another purchase's box, if one is open.
    shown = co_await ShowElementCommand(box, true).ExecuteAfterOthers();
  } else {
    custom->TitleLocalizationKey = boxTitleLocalizationKey;
    custom->Rewards = attachments;
    custom->OnHide = [self, attachments] { self->RewardBoxPopupClose(attachments); };
    custom->PickUpCompletionSource = pickedUp;
    shown = co_await ShowElementCommand(custom, false, custom->PopupReference).ExecuteAfterOthers();
  }
  // The goods are granted even when no box could be made to show them; the box flies them to their counters.
  if (shown && !co_await SafeAwait(pickedUp.GetTask(), session)) co_return;
  // Uses the same PurchaseSource as the owed record above, so that the payment settles that debt.
  const ConsumableChanges changes = co_await PayOwedRewards(
      {.Consumables = consumables,
       .LocationUid = grantLocation,
       .SourceActionName = PurchaseUtility::GetPurchaseReason(Ref<IPurchaseSource>(this)).value_or(""),
       .Silent = true},
      PurchaseSource);
  if (!changes.empty()) Message::Other::UpdateConsumables::Publish(changes, ConsumableChangeReason{});
}

// Called when either kind of reward popup hides, which is separate from the pick-up that the
// payment waits for.
void BaseOffer::RewardBoxPopupClose(std::vector<Ref<IItemAttachment>> attachmentItems) {
  Message::Offers::RewardBoxClosed::Publish(Ref<IOffer>(this), std::move(attachmentItems));
}

void BaseOffer::WriteOffer() { UpdateOfferCommand(Ref<IOffer>(this)).Execute().Forget(); }

// The keys must stay the same as those in the JSON TryDeserialize, which mix two spellings, such
// as "endTime" and "start_time". _addToPending, _reflexString and the slot layer are not written,
// so they have to come from the server's item or the config again.
bool BaseOffer::TrySerialize(Json& output) const {
  output.Set("canShowLastChance", _canShowLastChance);
  output.Set("lastChanceActiveTime", _lastChanceActiveTime);
  output.Set("lastChanceDurationTime", _lastChanceDurationTime);
  output.Set("className", _className);
  output.Set("duration", _duration);
  output.Set("endTime", _endTime);
  output.Set("start_time", _startTime);
  output.Set("ignoreAddToStart", _ignoreAddToStart);
  output.Set("localConsumablesMapUID", _localConsumablesMapUid);
  output.Set("locationToShowIn", _locationToShowIn);
  output.Set("offerPackUID", _offerPackUid);
  output.Set("showInLocation", _showInLocation);
  output.Set("showInUnderwater", _showInUnderwater);
  output.Set("startedLocationUid", _startedLocationUid);
  output.Set("showedLastChancePopup", _showedLastChancePopup);
  output.Set("state", OfferStateConverter::ToString(_state));
  output.Set("uid", _uid);
  output.Set(SKIN_KEY, _skinUri);
  output.Set("subtype", Json::From(_subtype));
  output.Set("seen", _seen);
  output.Set("count_completed", _countCompleted);
  output.Set("count_started", _countStarted);
  output.Set("type", Json::From(_type));
  output.Set("completed_time", _completedTime);
  // Left out when empty, and a record without this key leaves the list unchanged on reading.
  if (!_platforms.empty()) output.Set("platforms", Json::From(_platforms));
  return true;
}

// Keys that are absent keep the field's current value and unknown keys are skipped, so older and
// newer records both load. The state is set directly, without SetState, so loading neither calls
// OnStateUpdate nor starts a timer.
bool BaseOffer::TryDeserialize(const Json& input) {
  for (const auto& [key, value] : input.Members()) {
    if (key == "canShowLastChance")
      _canShowLastChance = value.As<bool>();
    else if (key == "lastChanceActiveTime")
      _lastChanceActiveTime = value.As<int32_t>();
    else if (key == "lastChanceDurationTime")
      _lastChanceDurationTime = value.As<int32_t>();
    else if (key == "className")
      _className = value.As<std::string>();
    else if (key == "duration")
      _duration = value.As<int64_t>();
    else if (key == "endTime")
      _endTime = value.As<uint32_t>();
    else if (key == "start_time")
      _startTime = value.As<uint32_t>();
    else if (key == "ignoreAddToStart")
      _ignoreAddToStart = value.As<bool>();
    else if (key == "localConsumablesMapUID")
      _localConsumablesMapUid = value.As<std::string>();
    else if (key == "locationToShowIn")
      _locationToShowIn = value.As<std::string>();
    else if (key == "offerPackUID")
      _offerPackUid = value.As<std::string>();
    else if (key == "showInLocation")
      _showInLocation = value.As<bool>();
    else if (key == "showInUnderwater")
      _showInUnderwater = value.As<bool>();
    else if (key == "startedLocationUid")
      _startedLocationUid = value.As<std::string>();
    else if (key == "showedLastChancePopup")
      _showedLastChancePopup = value.As<bool>();
    else if (key == "state")
      _state = OfferStateConverter::ToEnum(value.As<std::optional<std::string>>());
    else if (key == "uid")
      _uid = value.As<std::string>();
    else if (key == SKIN_KEY)
      _skinUri = value.As<std::string>();
    else if (key == "subtype")
      _subtype = value.As<std::optional<std::string>>();
    else if (key == "seen")
      _seen = value.As<bool>();
    else if (key == "count_completed")
      _countCompleted = value.As<int32_t>();
    else if (key == "count_started")
      _countStarted = value.As<int32_t>();
    else if (key == "type")
      _type = value.As<std::optional<std::string>>();
    else if (key == "completed_time")
      _completedTime = value.As<uint32_t>();
    else if (key == "platforms" && value.IsArray())
      _platforms = value.As<std::vector<std::string>>();
  }
  return true;
}

bool BaseOffer::TryDeserialize(const XmlElement& input) {
  ParseItem(input);
  return true;
}

// The item's names differ from the record's in places: "sub_type" here is "subtype" there, and
// "lastChanceDuration" is "lastChanceDurationTime". The item sets no state, end time or counters,
// so reading it over a loaded record leaves the offer's progress alone.
void BaseOffer::ParseItem(const XmlElement& item) {
  for (const XmlAttribute& attribute : item.Attributes()) {
    const auto name = attribute.LocalName();
    if (name == "duration") {
      // An unreadable duration keeps the previous value, whereas the last-chance times and
      // start_time below fall back to 0.
      if (const auto value = GetXmlValue<int>(attribute.Value)) _duration = *value;
    } else if (name == "sub_type") {
      _subtype = attribute.Value;
    } else if (name == "type") {
      _type = attribute.Value;
    }
  }
  for (const XmlElement& child : item.Children()) {
    const std::string name = child.LocalName();
    const std::string text = child.InnerText();
    if (name == "chosenOfferPack")
      ParseChosenOfferPack(child);
    else if (name == "lastChanceDuration")
      _lastChanceDurationTime = ReadInt32OrZero(text);
    else if (name == SKIN_KEY)
      _skinUri = text;
    else if (name == "start_time")
      _startTime = GetXmlValue<uint32_t>(text).value_or(0);
    else if (name == "showInLocation")
      ReadBool(text, _showInLocation);
    else if (name == "platforms")
      _platforms = Split(text, ",");
    else if (name == "reflexString")
      _reflexString = text;
    else if (name == "lastChanceActiveTime")
      _lastChanceActiveTime = ReadInt32OrZero(text);
    else if (name == "addToPending")
      ReadBool(text, _addToPending);
    else if (name == "locationToShowIn")
      _locationToShowIn = text;
    else if (name == "localConsumablesMapUID")
      _localConsumablesMapUid = text;
    else if (name == "startedLocationUid")
      _startedLocationUid = text;
    else if (name == "showInUnderwater")
      ReadBool(text, _showInUnderwater);
    else if (name == "ignoreAddToStart")
      ReadBool(text, _ignoreAddToStart);
    else if (name == "canShowLastChance")
      ReadBool(text, _canShowLastChance);
  }
}

// The uid of the pack is set here for an item, so an override that does not call this one leaves
// _offerPackUid as it was.
void BaseOffer::ParseChosenOfferPack(const XmlElement& pack) {
  for (const XmlElement& child : pack.Children()) {
    const std::string name = child.LocalName();
    if (name == "slotsHard")
      ReadBool(child.InnerText(), _canShowLastChance);
    else if (name == "uid")
      _offerPackUid = child.InnerText();
  }
}

}  // namespace Tidewell
