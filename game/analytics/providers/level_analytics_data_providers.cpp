/*
 * Holds five independent providers for level-ups, tracked levels, the start screen, the rate
 * prompt and A/B test cohorts. Each subscribes to its messages, maps them to texts kept in its
 * fields and sends one event per accepted message. Four of them use a subtype parameter, while the
 * tracked levels have the level in the event name. Only the rate prompt remembers anything between
 * messages: a flag that links a server update to the close that follows.
 */
#include <algorithm>
#include <stdexcept>

#include "base/text/format.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/analytics/events/start_screen_event_type.h"
#include "game/core/log/log.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_type.h"
#include "game/rate_us/rate_us_close_reason.h"
#include "game/rate_us/rate_us_messages.h"
#include "game/services/ab_tests/ab_test_start_messages.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// Every level-up, with what it gave, to our own backend.
class KwlLevelUpAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // The amounts come from the message's own level-up context, so nothing has to be looked up,
    // and a value of 0 is sent like any other.
    subscriptions.push_back(On<Message::UserLevel::Increased>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _up);
      parameters.Add(_gems, static_cast<int32_t>(message.LevelUpContext.Gems));
      parameters.Add(_coins, static_cast<int32_t>(message.LevelUpContext.Coins));
      parameters.Add(_xpLeft, static_cast<int32_t>(message.LevelUpContext.XpLeft));
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  std::string _up = "up";
  std::string _gems = "gems";
  std::string _coins = "coins";
  std::string _xpLeft = "xp_left";

  STORED(KwlLevelUpAnalyticsDataProvider, KwlAnalyticsDataProvider, _up, _gems, _coins, _xpLeft);
};

// The levels that marketing follows, each as an event of its own with nothing in it.
class LevelUpAnalyticsProvider final : public BaseAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::UserLevel::Increased>([this](const auto& message) {
      // Level 10 is in the list and sends "level_10"; level 11 is not and sends nothing. The
      // search is linear, so the list need not be sorted, and a repeated entry would not send
      // twice.
      if (std::ranges::find(_trackedLevels, message.Level) == _trackedLevels.end()) return;
      SendEvent("level_" + std::to_string(message.Level), AnalyticsParameters());
    }));
    return subscriptions;
  }

  std::vector<int32_t> _trackedLevels{2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30, 40, 50};

  STORED(LevelUpAnalyticsProvider, BaseAnalyticsDataProvider, _trackedLevels);
};

// The start screen: shown, and its two buttons.
class StartScreenAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Other::StartScreenEvent>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, GetSubtype(message.Type));
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  // A type without a case is logged and gives an empty text. The handler does not test for that,
  // so the event is still sent, with an empty subtype.
  std::string GetSubtype(StartScreenEventType type) const {
    switch (type) {
      case StartScreenEventType::Shown:
        return _startWindowShownSubtype;
      case StartScreenEventType::StartClick:
        return _startClickSubtype;
      case StartScreenEventType::FacebookClick:
        return _fbClickSubtype;
    }
    Log::Error(Format("No subtype for such {}: {}", "StartScreenEventType", static_cast<int>(type)));
    return {};
  }

  std::string _startWindowShownSubtype = "start_window_shown";
  std::string _startClickSubtype = "start_click_subtype";
  std::string _fbClickSubtype = "fb_click";

  STORED(StartScreenAnalyticsDataProvider, KwlAnalyticsDataProvider, _startWindowShownSubtype, _startClickSubtype,
         _fbClickSubtype);
};

// The rate prompt: why it showed, a refresh from the server, and how it was closed.
class RateAnalyticProvider final : public KwlAnalyticsDataProvider {
  // Clears the flag before the base run, so a server update left unclosed in an earlier run cannot
  // mark the first close of this one.
  Task<> OnRun() override {
    _lastOpenIsServer = false;
    co_await KwlAnalyticsDataProvider::OnRun();
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // The reasons without a location pass a null one, which makes SendShown leave out the location
    // key.
    subscriptions.push_back(
        On<Message::RateUs::DialyGift>([this](const auto&) { SendShown(_analyticDialyGift, nullptr); }));
    subscriptions.push_back(On<Message::RateUs::ChestOpen>([this](const auto&) { SendShown(_chestOpen, nullptr); }));
    subscriptions.push_back(On<Message::RateUs::LevelUp>([this](const auto&) { SendShown(_levelUp, nullptr); }));
    subscriptions.push_back(On<Message::RateUs::LocationComplete>([this](const auto& message) {
      // The config is needed twice, for the reason and for the uid, so a message without it is
      // refused before either is read.
      if (!message.LocationConfig) throw Error("a completed location without its config");
      SendShown(LocationReason(message.LocationConfig->GetLocationType()), message.LocationConfig);
    }));
    // Does not go through SendShown, because it differs in the subtype, "update" instead of
    // "show", and in "is_server", which is true. It also sets the flag that the next close reads.
    subscriptions.push_back(On<Message::RateUs::ServerUpdate>([this](const auto&) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, "update");
      parameters.Add(_openReason, _serverUpdate);
      parameters.Add(_isServer, true);
      _lastOpenIsServer = true;
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::RateUs::ClosePopup>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _close);
      // A close for a reason other than these two goes out without a status.
      if (message.Reason == RateUsCloseReason::ClickOut) parameters.Add(_status, _statusClickOut);
      if (message.Reason == RateUsCloseReason::Tap) parameters.Add(_status, _statusTap);
      // Reads the flag and clears it in one step, so a server update marks one close only: after
      // an update, the first close reports true and the second false.
      parameters.Add(_isServer, std::exchange(_lastOpenIsServer, false));
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  // Sends the "show" event for a reason that arose in the game itself, hence "is_server" is always
  // false here. An empty reason is not filtered out and is sent as it is.
  void SendShown(const std::string& reason, const Ref<ILocationConfig>& location) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, _show);
    parameters.Add(_openReason, reason);
    if (location) parameters.Add(_locationUid, location->Uid());
    parameters.Add(_isServer, false);
    SendEvent(std::move(parameters));
  }

  // Maps the type of a completed location to the text of the reason. It returns a reference, so
  // the empty answer must be a static object; a local or temporary string would be gone before the
  // caller reads it. A temporary expedition, for example, gives "temp_close".
  const std::string& LocationReason(LocationType type) const {
    static const std::string none;
    switch (type) {
      case LocationType::PermanentExpedition:
        return _locationComplete;
      case LocationType::TemporaryExpedition:
        return _tempLocationComplete;
      // These types are accepted but have no reason of their own: the prompt is still reported,
      // with an empty reason and the location's uid.
      case LocationType::EcoPark:
      case LocationType::DecorationLocation:
        return none;
      case LocationType::BattlePass:
        return _bpLocationComplete;
      case LocationType::Olympia:
        return _olympiaLocationComplete;
      case LocationType::UnderWater:
        return _uwLocationComplete;
      // The town is not a location to complete, so it leaves the switch and meets the same
      // exception as a value without a case.
      case LocationType::Town:
        break;
    }
    throw std::out_of_range(Format("no rate prompt reason for a location of type {}", static_cast<int>(type)));
  }

  std::string _analyticDialyGift = "daily_gift_first_game";
  std::string _locationComplete = "location_close";
  std::string _tempLocationComplete = "temp_close";
  std::string _olympiaLocationComplete = "olympia_close";
  std::string _uwLocationComplete = "underwater_close";
  std::string _bpLocationComplete = "bp_close";
  std::string _levelUp = "level_complete";
  std::string _chestOpen = "chest_open";
  std::string _serverUpdate = "server_update";
  std::string _locationUid = "locationUid";
  std::string _show = "show";
  std::string _close = "close";
  std::string _status = "status";
  std::string _statusTap = "tap";
  std::string _statusClickOut = "click_out";
  std::string _isServer = "is_server";
  std::string _openReason = "openreason";
  // True from a server update until the next close. It is not listed in STORED and lasts no longer
  // than a run, since OnRun resets it.
  bool _lastOpenIsServer = false;

  STORED(RateAnalyticProvider, KwlAnalyticsDataProvider, _analyticDialyGift, _locationComplete, _tempLocationComplete,
         _olympiaLocationComplete, _uwLocationComplete, _bpLocationComplete, _levelUp, _chestOpen, _serverUpdate,
         _locationUid, _show, _close, _status, _statusTap, _statusClickOut, _isServer, _openReason);
};

// The player's entry into a cohort of an A/B test.
class AbTestsAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  static constexpr char AB_TEST_KEY[] = "abtest";
  static constexpr char COHORT_KEY[] = "cohort";

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // One event for each start message; nothing here remembers earlier ones, so a repeated message
    // would be reported again.
    subscriptions.push_back(On<Message::AbTestStart>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(AB_TEST_KEY, message.AbTestUid);
      parameters.Add(COHORT_KEY, static_cast<int32_t>(message.Cohort));
      SendAbTestEvent(_dynamicSubtypeKey, std::move(parameters));
    }));
    return subscriptions;
  }

  // The subtype goes last here.
  void SendAbTestEvent(const std::string& subtype, AnalyticsParameters parameters) {
    parameters.Add(SUBTYPE_KEY, subtype);
    SendEvent(std::move(parameters));
  }

  // In spite of its name this text is sent as a value, under SUBTYPE_KEY; the keys of this event
  // are the two constants above.
  std::string _dynamicSubtypeKey = "dynamic";

  STORED(AbTestsAnalyticsDataProvider, KwlAnalyticsDataProvider, _dynamicSubtypeKey);
};

REGISTER_STORED(KwlLevelUpAnalyticsDataProvider);
REGISTER_STORED(LevelUpAnalyticsProvider);
REGISTER_STORED(StartScreenAnalyticsDataProvider);
REGISTER_STORED(RateAnalyticProvider);
REGISTER_STORED(AbTestsAnalyticsDataProvider);

}  // namespace Tidewell
