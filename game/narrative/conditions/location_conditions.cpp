/*
 * Answers questions about where the player is, where they have been and what a location offers.
 * Conditions about the present place start from LocationUtility::Service and read its config,
 * while those about the past or about stored states go through the location models of the profile.
 * The settings are the stored fields, and no class keeps a result from one check to the next.
 * Inside a check the cheap refusals come first, and the later steps rely on them: what has passed
 * a null test there is used freely below.
 */
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/energy/cafeteria/energy_factory_module.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/conditions/condition_reads.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/services/device/device_service.h"
#include "game/services/native/android_utility.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

// The average energy that the player spent in the last closed event locations of a period lies within bounds.
class AverageEnergySpentByLastPeriodCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto service = LocationUtility::Service();
    if (!service) co_return CheckResult{};
    // With a _period of 86400 only locations that ended within the last 24 hours are looked at.
    // Below 1 the earliest possible time is taken, so the age test further down lets every real
    // end time through.
    const DateTime since = _period < 1 ? DateTime::Min() : ITimeService::Now() - Seconds{_period};

    // The sum is 64 bits wide, so adding up many int values does not overflow before the division.
    int64_t sum = 0;
    int counted = 0;
    int visited = 0;
    for (const auto& location : ClosedLocations(*service)) {
      // A location that ended exactly at the start of the period is already outside it.
      if (location.LocationModel->EndTime() <= since) continue;
      // The threshold itself does not qualify. With a threshold of 0, spendings of 0, 40 and 80
      // average to 60 and not to 40, because the location without spending enters neither the sum
      // nor the divisor.
      if (const int spent = location.LocationModel->SpentEnergy(); spent > _minLocationEnergySpent) {
        sum += spent;
        ++counted;
      }
      if (++visited >= std::max(_maxLocationsCount, 1)) break;
    }
    // This must stay ahead of the division, which would otherwise divide by zero when no location
    // passed the threshold.
    if (counted == 0) co_return CheckResult{};
    // Integer division drops the fraction: 10 and 15 give 25 / 2 = 12, which still fits a _maximum
    // of 12.
    const int64_t average = sum / counted;
    co_return CheckResult{.Result = _minimum <= average && average <= _maximum};
  }

  // The earliest to end first.
  std::vector<LocationData> ClosedLocations(const ILocationService& service) const {
    std::vector<LocationData> locations;
    // An entry is moved out only after both tests have read it. An empty _locationType
    // short-circuits, so ToEnum is never handed an empty name.
    for (auto& location : LocationUtility::GetLocationsData(service.LocationModels()))
      if (location.LocationModel->GetLocationState() == LocationState::Closed &&
          (_locationType.empty() || location.Type == LocationTypeConverter::ToEnum(_locationType)))
        locations.push_back(std::move(location));
    Sort(locations, [](const LocationData& data) { return data.LocationModel->EndTime(); });
    return locations;
  }

  int _period = 0;  // Seconds back from now; below 1 for all time.
  int _minimum = 0;
  // Both bounds are inclusive. Zero here is a real bound of zero and does not mean that there is
  // no limit.
  int _maximum = 0;
  // Spending has to be above this value, not equal to it, for a location to enter the average.
  int _minLocationEnergySpent = 0;
  int _maxLocationsCount = 0;
  std::string _locationType;  // As stored, such as "temporaryExpedition"; empty for any.

  STORED(AverageEnergySpentByLastPeriodCondition, BaseCondition, _period, _minimum, _maximum, _minLocationEnergySpent,
         _maxLocationsCount, _locationType);
};

// Chooses how PreviousLocationFits judges the location loaded before this one. Only
// CheckPreviousLocationType reads _previousLocationType; the other three look at most at whether
// there was a previous location.
enum class CheckPreviousLocationTypeEnum {
  NotCheckPreviousType,
  NoPreviousLocation,
  AnyPreviousLocation,
  CheckPreviousLocationType
};
ENUM_NAMES(CheckPreviousLocationTypeEnum, NotCheckPreviousType, NoPreviousLocation, AnyPreviousLocation,
           CheckPreviousLocationType);

// The player has been in some location for a while, perhaps coming from a location of some type.
class CheckTimeInLocationCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto service = LocationUtility::Service();
    const auto config = service ? service->GetLocationConfig() : nullptr;
    const bool namesLocation = !_locationUid.empty() || !_notLocationUid.empty();
    // Without a config a condition that names a location cannot be judged. The guard matters most
    // for _notLocationUid: the uid would be empty, differ from the excluded one and so pass. If no
    // location is named, a missing config is fine and only the times and the previous location
    // decide.
    if (!config && (namesLocation || !service)) co_return CheckResult{};

    const std::string uid = config ? config->Uid() : "";
    // Each uid is a filter of its own and a blank one lets everything through. If both are set,
    // both must hold.
    const bool inPlace =
        (_locationUid.empty() || _locationUid == uid) && (_notLocationUid.empty() || _notLocationUid != uid);
    if (!inPlace) co_return CheckResult{};
    // A negative time is raised to 0 before the cast. Cast directly, -5 would become a number near
    // 2^64 and lie above every _maxTime. The 64-bit type also keeps a long stay from being cut
    // down to 32 bits before it is compared.
    const auto time = static_cast<uint64_t>(std::max<int64_t>(service->TimeInLocation().count(), 0));
    // Both ends belong to the range: with 30 and 60, a stay of 30 or of 60 seconds passes and one
    // of 61 does not.
    if (time < _minTime || time > _maxTime) co_return CheckResult{};
    co_return CheckResult{.Result = PreviousLocationFits(*service)};
  }

  // Called last, once place and time have passed, with a service that OnCheck has already found to
  // exist.
  bool PreviousLocationFits(const ILocationService& service) const {
    const auto& previous = service.PreviousLoadedLocationConfig();
    switch (_checkPreviousLocationType) {
      case CheckPreviousLocationTypeEnum::NotCheckPreviousType:
        return true;
      case CheckPreviousLocationTypeEnum::NoPreviousLocation:
        return !previous;
      case CheckPreviousLocationTypeEnum::AnyPreviousLocation:
        return previous != nullptr;
      case CheckPreviousLocationTypeEnum::CheckPreviousLocationType:
        // The null test comes first because a type can only be read from a location that exists.
        // No previous location is therefore a plain no here.
        return previous && previous->GetLocationType() == _previousLocationType;
    }
    // Every named value returns inside the switch, so this is reached only by a number that
    // matches none of them.
    return false;
  }

  std::string _locationUid;
  std::string _notLocationUid;
  uint32_t _minTime = 0;  // Seconds.
  // The default is more than 136 years in seconds, so in practice there is no upper limit.
  uint32_t _maxTime = UINT32_MAX;
  CheckPreviousLocationTypeEnum _checkPreviousLocationType = CheckPreviousLocationTypeEnum::NotCheckPreviousType;
  LocationType _previousLocationType = LocationType::Town;

  STORED(CheckTimeInLocationCondition, BaseCondition, _locationUid, _notLocationUid, _minTime, _maxTime,
         _checkPreviousLocationType, _previousLocationType);
};

// Another app is installed on the phone; elsewhere a fixed answer.
class AppInstalledCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    Log::Info("AppInstalledCondition check");
    const auto device = Session::Service::TryGet<IDeviceService>();
    const std::string platform = device ? device->PlatformId() : "";
    // Each platform code picks its own field, and the other platform's field is never used in its
    // place. A missing device service leaves the code empty and so picks neither.
    const std::string schema = platform == "io" ? _urlSchemaIos : platform == "an" ? _urlSchemaAndroid : "";
    // Two cases end here: a platform that is neither of the two, and one of the two whose own
    // field was left empty. Both get the stored answer, and CheckUrl is not called.
    if (schema.empty()) co_return CheckResult{.Result = _valueOnOtherPlatforms};

    Log::Info("AppInstalledCondition check, schema founded");
    // One call serves both platforms: it gets the URL scheme on iOS and the package name on
    // Android.
    const bool installed = CanOpenURL::CheckUrl(schema);
    Log::Info(Format("AppInstalledCondition check, result {}", installed));
    co_return CheckResult{.Result = installed};
  }

  std::string _urlSchemaIos;
  std::string _urlSchemaAndroid;  // The package's name.
  // Also the answer on iOS or Android when the field for that platform is empty.
  bool _valueOnOtherPlatforms = false;

  STORED(AppInstalledCondition, BaseCondition, _urlSchemaIos, _urlSchemaAndroid, _valueOnOtherPlatforms);
};

// The player is at home: in the own town, not visiting a friend.
class UserTownCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto service = LocationUtility::Service();
    // All three must be settled before the config is read: a service, a loaded location, and that
    // it is not a friend's town.
    if (!service || !service->Location() || service->IsInFriendsTown()) co_return CheckResult{};
    const auto config = service->GetCurrentLocationConfig();
    if (!config || config->GetLocationType() != LocationType::Town) co_return CheckResult{};
    // If the flag is off the left side is already true, and the open popups are not searched at
    // all.
    co_return CheckResult{.Result = !_checkBattlePassPopupNotOpened || !IsEventStartPopupOpen()};
  }

  // The popup is recognised by the type of its model, not by a name or a mark, so one handler with
  // a UniversalStartEventPopupModel is enough. Without a UI service none is reported open, and the
  // town then counts.
  static bool IsEventStartPopupOpen() {
    const auto ui = Session::Service::TryGet<IUiService>();
    return ui && ui->ElementsModule()->HasHandler([](const Ref<IUiElementHandler>& handler) {
      return As<UniversalStartEventPopupModel>(handler->Model()) != nullptr;
    });
  }

  // While the start popup of an event is open the town does not count.
  bool _checkBattlePassPopupNotOpened = true;

  STORED(UserTownCondition, BaseCondition, _checkBattlePassPopupNotOpened);
};

// The player is on an event map or an expedition, perhaps a particular one.
class IsInLocationCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto service = LocationUtility::Service();
    const auto config = service ? service->GetLocationConfig() : nullptr;
    if (!config) co_return CheckResult{.Result = true};
    // This asks which map the player's model of the location holds, whereas HasMap below asks
    // whether the config lists the map at all. With the flag set both must agree with _mapUid, so
    // a location that offers maps A and B but is being played on B fails for A.
    if (_checkSpecificMap) {
      const auto model = service->TryGetLocationModel(config->Uid());
      if (!model || model->MapUid() != _mapUid) co_return CheckResult{};
    }
    // The filters add up: the type must be one of the four, and uid, quest chain and map must each
    // fit. A blank _uid accepts every location of those types.
    co_return CheckResult{.Result = IsMapLocation(config->GetLocationType()) &&
                                    (IsBlank(_uid) || _uid == config->Uid()) &&
                                    IsEmptyOrContains(_questChainUids, config->QuestChainUid()) && HasMap(*config)};
  }

  // The list is explicit, so a new location type does not count as a map until it is added here.
  // UnderWater also belongs to the competitive types further down.
  static bool IsMapLocation(LocationType type) {
    return type == LocationType::PermanentExpedition || type == LocationType::TemporaryExpedition ||
           type == LocationType::DecorationLocation || type == LocationType::UnderWater;
  }

  // A blank _mapUid asks for nothing and passes. Null entries in the list of maps are stepped
  // over.
  bool HasMap(const ILocationConfig& config) const {
    if (IsBlank(_mapUid)) return true;
    return std::ranges::any_of(config.Maps(), [&](const auto& map) { return map && map->Uid() == _mapUid; });
  }

  std::vector<std::string> _questChainUids;
  std::string _uid;
  std::string _mapUid;
  bool _checkSpecificMap = false;

  STORED(IsInLocationCondition, BaseCondition, _questChainUids, _uid, _mapUid, _checkSpecificMap);
};

// The player is in a location where players compete.
class IsInCompetitiveLocationCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto service = LocationUtility::Service();
    const auto config = service ? service->GetLocationConfig() : nullptr;
    // The optional lets a missing config flow into the comparison: an empty optional equals no
    // type, so the answer is false without a branch of its own.
    const auto type = config ? std::optional(config->GetLocationType()) : std::nullopt;
    co_return CheckResult{.Result = type == LocationType::Olympia || type == LocationType::UnderWater};
  }

  STORED(IsInCompetitiveLocationCondition, BaseCondition);
};

// A location of the profile is stored in one of some states.
class LocationStateCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    // The state comes from the profile, looked up by uid, so the location asked about need not be
    // the one the player is in.
    const auto locations = ConditionReads::Model<ILocationsModel>();
    const auto model = locations ? locations->TryGetLocationModel(_locationUid) : nullptr;
    // An unknown uid fails, and so does an empty list of states, since nothing is contained in it.
    co_return CheckResult{.Result = model && Contains(_locationState, model->GetLocationState())};
  }

  std::string _locationUid;
  std::vector<LocationState> _locationState;

  STORED(LocationStateCondition, BaseCondition, _locationUid, _locationState);
};

// The cafeteria has a dish ready, or simply exists in the game.
class CafeteriaCondition final : public BaseCondition {
public:
  // Public because ENUM_NAMES names this type from outside the class, after its end.
  enum class CheckMode { HasOrder, Enabled };

private:
  Task<CheckResult> OnCheck(bool) override {
    // Enabled is answered before any provider is read, so it holds even with no items loaded, and
    // _cafeteriaUid plays no part in it.
    if (_checkMode == CheckMode::Enabled) co_return CheckResult{.Result = true};
    const auto items = ConditionReads::Items();
    const auto energy = Session::Provider::TryGet<IEnergyProvider>();
    const auto module = energy ? energy->GetEnergyFactoryModule() : nullptr;
    // Two things are needed together: an item with the cafeteria's uid among the items, and
    // something ready in the energy module. A ready dish without the building does not count.
    co_return CheckResult{.Result = items && !items->TryGetLocationItems(_cafeteriaUid).empty() && module &&
                                    module->IsAnyReady()};
  }

  std::string _cafeteriaUid = "cafeteria";
  CheckMode _checkMode = CheckMode::HasOrder;

  STORED(CafeteriaCondition, BaseCondition, _cafeteriaUid, _checkMode);
};
ENUM_NAMES(CafeteriaCondition::CheckMode, HasOrder, Enabled);

// The player is in a location of a uid, or of a uid that contains a text.
class CurrentLocationCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto service = LocationUtility::Service();
    const std::string uid = service ? service->GetCurrentLocationUid() : "";
    // Either way of matching is enough. The blank test is needed because every string contains the
    // empty one: without it an unset substring would accept every location. A substring of
    // "island" accepts "island_2" as well as "big_island".
    co_return CheckResult{.Result = uid == _locationUid ||
                                    (!IsBlank(_locationUidSubstring) && uid.contains(_locationUidSubstring))};
  }

  std::string _locationUid;
  std::string _locationUidSubstring;

  STORED(CurrentLocationCondition, BaseCondition, _locationUid, _locationUidSubstring);
};

// The player has started some location besides the town, at some time.
class LocationVisitedCondition : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto locations = ConditionReads::Model<ILocationsModel>();
    if (!locations) co_return CheckResult{};
    // Idle is the state that does not count as started; every other state does, Closed included,
    // so a location finished long ago still answers yes. The town is left out by its uid, whatever
    // its state.
    co_return CheckResult{.Result = std::ranges::any_of(locations->LocationModels(), [](const auto& model) {
                            return model->Uid() != Global::TOWN_LOCATION_UID &&
                                   model->GetLocationState() != LocationState::Idle;
                          })};
  }

  STORED(LocationVisitedCondition, BaseCondition);
};

REGISTER_STORED(AverageEnergySpentByLastPeriodCondition);
REGISTER_STORED(CheckTimeInLocationCondition);
REGISTER_STORED(AppInstalledCondition);
REGISTER_STORED(UserTownCondition);
REGISTER_STORED(IsInLocationCondition);
REGISTER_STORED(IsInCompetitiveLocationCondition);
REGISTER_STORED(LocationStateCondition);
REGISTER_STORED(CafeteriaCondition);
REGISTER_STORED(CurrentLocationCondition);
REGISTER_STORED(LocationVisitedCondition);

}  // namespace Tidewell
