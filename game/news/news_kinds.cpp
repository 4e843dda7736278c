/*
 * Gives each kind of news its own reaction to a press, its own completion and its own extra fields
 * in both formats. A reward entry sends taps and the end of its timer through one path:
 * SetComplete waits for the tutorial check, CompleteNow marks the entry complete, and OnComplete
 * starts the grant and its list. A location entry runs a second timer to the location's end beside
 * the base timer, and whichever ends first completes it. Much of this runs in tasks nobody awaits,
 * so those that use the entry hold a reference to it.
 */
#include "game/news/news_kinds.h"

#include <limits>

#include "base/text/text.h"
#include "base/xml/xml.h"
#include "game/core/documents/xml_reading.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/level_commands.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/modules/i_location_module.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/network/network_service.h"
#include "game/news/news_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/migration/structure/multiple_migration_paths_config.h"
#include "game/profile/player/add_level_up_rewards_command.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/updated_tutorial_ab_test_module.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/language.h"
#include "game/services/native/open_link_command.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/rewards/popups/reward_commands.h"

namespace Tidewell {
namespace {

const RewardSource NewsGiftSource{"reward.from.news"};

// Text that is no number, or one outside 32 bits, counts as 0: "12" gives 12, while "3000000000"
// gives 0.
int ReadCount(std::string_view text) {
  const auto number = ParseInteger(Trim(text));
  if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
    return 0;
  return static_cast<int>(*number);
}

void OpenCommunityPage(bool alternative) {
  const auto network = Session::Service::TryGet<INetworkService>();
  const auto url = network
                       ? network->TryGetVariable(alternative ? NewsUtility::COMMUNITY_TWITTER : NewsUtility::COMMUNITY)
                       : std::nullopt;
  // Without a network service, or with the address unset or empty, the press opens nothing.
  if (url && !url->empty()) OpenLinkCommand{*url}.Execute().Forget();
}

}  // namespace

// The choice of page is made once, here; an entry that already exists keeps it if the language
// changes later.
SimpleNews::SimpleNews(std::string uid, std::string subtype)
    : BaseNews(std::move(uid), std::move(subtype)),
      _alternativeSocialNetwork(LanguageExtensions::IsJapanLocalization()) {}

void SimpleNews::Clicked() {
  BaseNews::Clicked();
  OpenCommunityPage(_alternativeSocialNetwork);
}

bool UpdateNews::TryDeserialize(const XmlElement& element) {
  // Text that is no bool is passed over, and of several readable elements the last one counts.
  for (const XmlElement& child : element.Children("updateAvailable"))
    if (const auto flag = GetXmlValue<bool>(child.InnerText())) _updateAvailableInFeed = *flag;
  return BaseNews::TryDeserialize(element);
}

void RewardNews::Clicked() {
  // The press is reported even when the lesson still holds the gift back and nothing is granted.
  BaseNews::Clicked();
  SetComplete();
}

// Replaces the base completion for taps and for the timer's end alike, so neither can grant during
// the lesson. The state is checked again in CompleteNow, because it may change while the tutorial
// check is awaited.
void RewardNews::SetComplete() {
  if (HasState(State(), NewsState::Complete)) return;
  CompleteAfterTutorial().Forget();
}

Task<bool> RewardNews::IsTakeable() {
  const auto abTests = Session::Service::TryGet<IAbTestLogicService>();
  const auto tutorial = abTests ? abTests->TryGetModule<IUpdatedTutorialAbTestModule>() : nullptr;
  // Without the service or its module there is no lesson to wait for, and the gift can be taken.
  co_return !tutorial || co_await tutorial->IsHardTutorialEnded();
}

Task<> RewardNews::CompleteAfterTutorial() {
  const Ref<RewardNews> self(this);
  // A second request while the first waits on the lesson grants nothing of its own.
  const auto checking = _checkingTutorial.TryHold();
  if (!checking) co_return;
  // The entry keeps its state here, so a later tap can ask again.
  if (!co_await IsTakeable()) co_return;
  // SetComplete would only lead back to this method; CompleteNow does the completing.
  CompleteNow();
}

// Not awaited, so the Complete message may go out before the goods are given or shown.
void RewardNews::OnComplete() { GiveAndShowRewards().Forget(); }

// From the gift's showing until its Collect, its goods are owed: a session that ends on its list leaves them to the
// next start's list of what is still the player's, rather than paid with nothing shown. The counters only move as its
// pieces fly in at the Collect. What that list cannot hold (a decoration, goods of another map) is the player's at
// once.
Task<> RewardNews::GiveAndShowRewards() {
  const Ref<RewardNews> self(this);
  // Taken before the first wait, so the checks below concern the session in which the entry
  // completed.
  const CancellationToken session = Session::Token();
  auto [changes, owed] = co_await GiveRewards();
  ConsumableCounts record;
  for (const auto& [config, count] : owed) record.push_back({config->Uid(), count});
  co_await AddLevelUpRewardsCommand(std::move(record), NewsGiftSource).Execute();
  if (session.IsCancelled()) co_return;
  // When the showing does not finish, the owed goods stay on record, neither paid nor announced
  // here.
  if (!co_await SafeAwait(ShowRewards(), session)) co_return;
  if (!owed.empty()) {
    const ConsumableChanges added =
        co_await PayOwedRewards({.Consumables = owed,
                                 .SourceActionName = Global::Analytics::ChangeResourceReasons::NEWS_REWARD,
                                 .Silent = true},
                                NewsGiftSource);
    changes.insert(changes.end(), added.begin(), added.end());
  }
  // The grants were silent, so this one message tells the counters of both what was added at once
  // and what was paid after the list.
  if (!changes.empty()) Message::Other::UpdateConsumables::Publish(changes, ConsumableChangeReason{});
}

NewsRewards RewardNews::GrantableRewards() const {
  NewsRewards grantable;
  for (const auto& [uid, count] : _rewards) {
    if (count < 0) {
      Log::Warning("[News] '" + Uid() + "' offers " + std::to_string(count) + " of '" + uid + "'; it is skipped");
      continue;
    }
    grantable.emplace_back(uid, count);
  }
  return grantable;
}

Task<RewardNews::Grant> RewardNews::GiveRewards() {
  const Ref<RewardNews> self(this);
  Grant grant;
  ConsumableCounts counts;
  for (const auto& [uid, count] : GrantableRewards()) counts.push_back({uid, count});
  // The grant works with the converted amounts, while ShowRewards lists the rewards as the entry
  // offers them.
  const auto amounts = co_await ConsumableUtility::ConvertConsumables(counts);
  for (const ConsumableAmount& amount : amounts) {
    if (!amount.Config) continue;
    std::string locationUid;
    if (_localConsumablesMapUid && !_localConsumablesMapUid->empty()) {
      std::string mapped = *_localConsumablesMapUid;
      // The map is consulted once: if it leads from a to b and from b to c, goods for a go to b.
      if (const auto paths = Global::Config::ConsumablesMigrationPathsConfigPath()) {
        const auto map = paths->GetPathsMap();
        if (const auto found = map.find(mapped); found != map.end()) mapped = found->second;
      }
      const auto location = co_await LoadLocationConfigCommand(mapped).Execute();
      locationUid = location->Uid();
    }
    Message::LocationItem::Given::Publish(amount.Config->Uid());
    // Five of an item with no map set wait in Owed; the same five with a map set are added to that
    // location at once. Other consumables, and a count of 0, also take the direct way.
    if (locationUid.empty() && As<ItemConsumableConfig>(amount.Config) && amount.Count > 0) {
      grant.Owed.push_back(amount);
      continue;
    }
    const ConsumableChanges added =
        co_await AddConsumablesCommand{.Consumables = {amount},
                                       .LocationUid = locationUid,
                                       .SourceActionName = Global::Analytics::ChangeResourceReasons::NEWS_REWARD,
                                       .Silent = true}
            .Execute();
    grant.Changes.insert(grant.Changes.end(), added.begin(), added.end());
  }
  co_return grant;
}

Task<> RewardNews::ShowRewards() const {
  std::vector<Task<RewardItemInfo>> lookups;
  // The uid and count are passed by value because the lookup can outlast the loop's variables; a
  // coroutine keeps its own copies of such parameters.
  for (const auto& [uid, count] : GrantableRewards())
    lookups.push_back([](this auto, std::string uid, int count) -> Task<RewardItemInfo> {
      RewardItemInfo info{.Count = count};
      if (const auto item = co_await ConsumableUtility::TryGetConsumableConfigByUid(uid)) {
        info.ItemConfig = item;
        co_return info;
      }
      const auto found = co_await TryLoadLocationItemConfigCommand<ILocationItemConfig>(uid).Execute();
      if (const auto config = found.IsValid ? found.Config : nullptr) {
        // A location item is no consumable, so a temporary config carries its uid, and its shop
        // icon if it has one. A uid that is found nowhere still gets a row, with only its count.
        const auto trait = config->template TryGetTrait<IShopProductTrait>();
        info.LocationItemConfig = config;
        info.ItemConfig = New<TemporaryConsumableConfig>(uid, ItemConsumableKind{}, trait ? trait->Icon() : nullptr);
      }
      co_return info;
    }(uid, count));
  std::vector<RewardItemInfo> infos;
  // Awaited in the order they were made, so the list keeps the order of the rewards.
  for (auto& lookup : lookups) infos.push_back(co_await lookup);
  if (infos.empty()) co_return;  // Nothing was given: an empty list would only puzzle.
  co_await ShowRewardsCommand{.Rewards = std::move(infos)}.Execute();
}

bool RewardNews::TryDeserialize(const Json& record) {
  BaseNews::TryDeserialize(record);
  if (const Json* map = record.Find("localConsumablesMapUID"); map && map->IsString())
    _localConsumablesMapUid = map->String();
  if (const Json* pack = record.Find("rewardPack"); pack && pack->IsObject()) {
    // A pack in the record replaces the rewards held so far; without one they stay. A count that
    // is no 32-bit integer becomes 0, and its uid is kept.
    _rewards.clear();
    for (const auto& [uid, count] : pack->Members())
      _rewards.emplace_back(uid, count.IsInteger() && count.As<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                         count.As<int64_t>() <= std::numeric_limits<int32_t>::max()
                                     ? count.As<int>()
                                     : 0);
  }
  return true;
}

bool RewardNews::TrySerialize(Json& record) const {
  BaseNews::TrySerialize(record);
  // This member is written even when no map is set, then as null, which reading takes as unset; an
  // empty pack is left out.
  record.Set("localConsumablesMapUID", _localConsumablesMapUid ? Json(*_localConsumablesMapUid) : Json());
  if (!_rewards.empty()) {
    Json pack = Json::Object();
    for (const auto& [uid, count] : _rewards) pack.Set(uid, count);
    record.Set("rewardPack", pack);
  }
  return true;
}

bool RewardNews::TryDeserialize(const XmlElement& element) {
  for (const XmlElement& child : element.Children()) {
    const std::string name = child.LocalName();
    if (name == "localConsumablesMapUID") {
      _localConsumablesMapUid = child.InnerText();
    } else if (name == "rewardPack") {
      _rewards.clear();
      for (const XmlElement& reward : child.Children()) {
        const auto uid = reward.Child("string");
        const auto count = reward.Child("integer");
        // A reward needs both its uid and its count element; with either missing it is dropped.
        if (uid && count) _rewards.emplace_back(uid->InnerText(), ReadCount(count->InnerText()));
      }
    }
  }
  // The result speaks for the attributes alone: an incomplete reward does not make the element
  // unreadable.
  return BaseNews::TryDeserialize(element);
}

ChargerRewardNews::ChargerRewardNews(std::string uid, NewsRewards rewards, std::string locationUid)
    : RewardNews(std::move(uid), "charger") {
  _rewards = std::move(rewards);
  _localConsumablesMapUid = std::move(locationUid);
  // Seven days come to 604800 seconds, counted from the moment the entry is made.
  InitTimeFromNow(int64_t{REWARD_DURATION_DAYS} * 24 * 3600);
}

Task<> LocationEventNews::OnInitialize() {
  const Ref<LocationEventNews> self(this);
  co_await BaseNews::OnInitialize();
  // Starting the base timer may have completed the entry already, and a second timer would then
  // have nothing to end.
  if (HasState(State(), NewsState::Complete)) co_return;
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider) co_return;
  Ref<ILocationModule> module;
  for (const auto& candidate : provider->Locations())
    if (candidate && candidate->Data() && candidate->Data()->Uid == _locationUid) {
      module = candidate;
      break;
    }
  if (!module) co_return;

  const auto& data = module->Data();
  // The location's own end is the default. A completed Individual event adds the end duration: an
  // end at 12:00 with one hour added gives 13:00. Otherwise a location that is not Idle goes by
  // its model's end time.
  DateTime date = data->EndTime;
  if (const auto model = As<ILocationModel>(module->Model())) {
    if (data->HandlerType == EventHandlerType::Individual && model->EventState() == LocationState::Completed)
      date = data->EndTime + EventLocationsExtensions::GetEndDuration();
    else if (model->GetLocationState() != LocationState::Idle)
      date = model->EndTime();
  }
  ReleaseLocationTimer();
  _locationTimer = Timer::Create(date, AutoStart::No);
  _locationTimerDone = _locationTimer->CompletedEvent.Subscribe(this, &LocationEventNews::OnCompletedTime);
  // A date already past completes the timer inside Start, which empties `_locationTimer`; this
  // reference keeps the timer alive meanwhile.
  const Ref<Timer> timer = _locationTimer;
  timer->Start();
}

void LocationEventNews::OnCompletedTime() {
  ReleaseLocationTimer();
  // If the base timer completed the entry earlier, this changes nothing, since CompleteNow returns
  // for a complete entry.
  SetComplete();
}

void LocationEventNews::ReleaseLocationTimer() {
  _locationTimerDone = {};
  if (const auto timer = std::exchange(_locationTimer, nullptr)) timer->Release();
}

void LocationEventNews::OnRelease() {
  // Both timers must go: the base knows nothing of the location's.
  ReleaseLocationTimer();
  BaseNews::OnRelease();
}

void LocationEventNews::Clicked() {
  BaseNews::Clicked();
  // The uid is passed by value, so the trip goes on even if the entry is dropped while the popups
  // close.
  [](this auto, std::string locationUid) -> Task<> {
    co_await HideAllPopupsCommand().Execute();
    co_await TryLoadLocationCommand{.LocationUid = locationUid}.Execute();
  }(_locationUid)
                                                .Forget();
}

bool LocationEventNews::TryDeserialize(const Json& record) {
  BaseNews::TryDeserialize(record);
  if (const Json* uid = record.Find("locationUID"); uid && uid->IsString()) _locationUid = uid->String();
  return true;
}

bool LocationEventNews::TrySerialize(Json& record) const {
  BaseNews::TrySerialize(record);
  record.Set("locationUID", _locationUid);
  return true;
}

bool LocationEventNews::TryDeserialize(const XmlElement& element) {
  // With several such elements, the last one names the location.
  for (const XmlElement& child : element.Children("locationUID")) _locationUid = child.InnerText();
  return BaseNews::TryDeserialize(element);
}

}  // namespace Tidewell
