/*
 * Four analytics providers turn messages about quests, tutorial steps, tutorial films and
 * achievements into events. Each returns its subscriptions from GetMessagesForRegistering, and a
 * handler fills an AnalyticsParameters, marks it with a subtype and moves it into SendEvent. The
 * quest provider has one builder for starts, completions and rewards and separate ones for
 * subquests and compendium conditions. It needs its time service and the base's location service
 * before messages arrive; the other three keep nothing but their key strings.
 */
#include <charconv>

#include "base/text/format.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/narrative/achievements/achievement_messages.h"
#include "game/narrative/achievements/i_achievement.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/quests/compendium_quest.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/quests/quest_state.h"
#include "game/profile/locations/location_model.h"

namespace Tidewell {

// Quests started, completed and rewarded, their subquests, and the tasks of an island's quest book.
class QuestAnalyticsDataProvider final : public LocationAwareAnalyticsDataProvider {
  // The time service is awaited before the base run, so it is already set during whatever that run
  // starts; OnConditionCompleted uses it without a null check.
  Task<> OnRun() override {
    _questTimeService = co_await Session::Service::RunAndGet<ITimeService>();
    co_await LocationAwareAnalyticsDataProvider::OnRun();
  }

  void OnRelease() override {
    LocationAwareAnalyticsDataProvider::OnRelease();
    _questTimeService = nullptr;
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // A quest counts as complete only on the step from Completed to Closed, so reaching Completed
    // sends nothing by itself. Both states are read from the quest, not from the message, so they
    // must still describe this change when the handler runs.
    subscriptions.push_back(On<Message::Quest::StateUpdated>([this](const auto& message) {
      const auto& quest = message.TargetQuest;
      if (quest && quest->PreviousState() == QuestState::Completed && quest->CurrentState() == QuestState::Closed)
        SendQuestEvent(_completeSubtype, quest);
    }));
    subscriptions.push_back(On<Message::Quest::Started>(
        [this](const auto& message) { SendQuestEvent(_startSubtype, message.TargetQuest); }));
    subscriptions.push_back(On<Message::Quest::ClaimReward>(
        [this](const auto& message) { SendQuestEvent(_claimRewardSubtype, message.TargetQuest); }));
    // One message serves both ends of a subquest, and Started picks the subtype. The event is
    // built here and not in SendQuestEvent because it also carries the subquest's uid.
    subscriptions.push_back(On<Message::Quest::SubQuestStateSwitched>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, message.Started ? _startSubQuestSubtype : _completeSubQuestSubtype);
      parameters.Add("questUID", QuestUid(message.Quest));
      AddSubQuestUid(parameters, message.SubQuestUid);
      parameters.Add("loc_version", LocationVersion());
      parameters.Add(_compendiumConditionKey, IsCompendium(message.Quest));
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Quest::ConditionCompleted>(
        [this](const auto& message) { OnConditionCompleted(message.Quest, message.Condition); }));
    return subscriptions;
  }

  void OnConditionCompleted(const Ref<IQuest>& quest, const Ref<ICondition>& condition) {
    // Only compendium quests report their conditions; for others the method ends here. That is why
    // the compendium flag below can be a plain true instead of a call to IsCompendium, which asks
    // for the ICompendiumQuest interface and not for this class.
    if (!As<CompendiumQuest>(quest)) return;
    const Ref<ILocationModel> location =
        _locationService->TryGetLocationModel(_locationService->GetCurrentLocationUid());
    // Without a model of the current location there is no start to measure from, so the event is
    // dropped rather than sent without a time.
    if (!location) return;
    const auto elapsed = _questTimeService->CurrentTime() - location->StartedTime();
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, _conditionComplete);
    parameters.Add("questUID", QuestUid(quest));
    parameters.Add("conditionID", condition ? condition->SerializeUid() : std::string());
    parameters.Add("loc_version", LocationVersion());
    // Whole seconds since the location was started; the cast drops the rest, so 90.9 seconds go
    // out as 90.
    parameters.Add("time", static_cast<int32_t>(std::chrono::duration_cast<Seconds>(elapsed).count()));
    parameters.Add(_compendiumConditionKey, true);
    SendEvent(std::move(parameters));
  }

  // The common shape of the start, complete and claim_reward events, which differ in the subtype
  // alone. A null quest gives an empty questUID.
  void SendQuestEvent(const std::string& subtype, const Ref<IQuest>& quest) {
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add("questUID", QuestUid(quest));
    parameters.Add("loc_version", LocationVersion());
    parameters.Add(_compendiumConditionKey, IsCompendium(quest));
    SendEvent(std::move(parameters));
  }

  static std::string QuestUid(const Ref<IQuest>& quest) { return quest ? quest->Uid() : std::string(); }
  static bool IsCompendium(const Ref<IQuest>& quest) { return static_cast<bool>(As<ICompendiumQuest>(quest)); }

  // A numbered subquest is written as its number, one named in words as its name: the number alone would say 0 for
  // every subquest that has a name.
  void AddSubQuestUid(AnalyticsParameters& parameters, const std::string& text) const {
    int32_t number = 0;
    // The whole text has to be consumed to count as a number: 12 goes out as a number, while 12a
    // stops at the letter and 3000000000 does not fit an int32_t, so both go out as text. A
    // leading minus is read as a sign, a leading plus is not.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size())
      parameters.Add(_subQuestUid, number);
    else
      parameters.Add(_subQuestUid, text);
  }

  // Falls back to 0 when there is no current location config, so loc_version is present in each
  // quest event.
  int32_t LocationVersion() const {
    const Ref<ILocationConfig> config = _locationService->GetCurrentLocationConfig();
    return config ? config->Version() : 0;
  }

  std::string _startSubtype = "start";
  std::string _completeSubtype = "complete";
  std::string _claimRewardSubtype = "claim_reward";
  std::string _completeSubQuestSubtype = "complete_subquest";
  std::string _startSubQuestSubtype = "start_subquest";
  std::string _subQuestUid = "subquestUID";
  std::string _conditionComplete = "condition_complete";
  std::string _compendiumConditionKey = "compendium";
  Ref<ITimeService> _questTimeService;

  STORED(QuestAnalyticsDataProvider, LocationAwareAnalyticsDataProvider, _startSubtype, _completeSubtype,
         _claimRewardSubtype, _completeSubQuestSubtype, _startSubQuestSubtype, _subQuestUid, _conditionComplete,
         _compendiumConditionKey);
};

// The lesson's steps, as its quests report them.
class TutorialAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Other::QuestTutorial>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, message.Subtype);
      parameters.Add(_hardKey, message.IsHard);
      parameters.Add(_newKey, message.IsNew);
      // An empty Type goes to the SendEvent that takes parameters alone, any other is passed on as
      // the first argument. The branches exclude each other, so the parameters are moved out once.
      if (message.Type.empty())
        SendEvent(std::move(parameters));
      else
        SendEvent(message.Type, std::move(parameters));
    }));
    return subscriptions;
  }

  std::string _hardKey = "hard";
  std::string _newKey = "new";

  STORED(TutorialAnalyticsDataProvider, KwlAnalyticsDataProvider, _hardKey, _newKey);
};

// A lesson's film: opened and closed.
class TutorCartoonsAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Other::TutorialMovieEvent>([this](const auto& message) {
      // Looked up at each message with TryGet, because a film's event is sent even when there is
      // no location service; location_id is then empty.
      const auto locationService = Session::Service::TryGet<ILocationService>();
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, message.Shown ? _startSubtype : _closeSubtype);
      parameters.Add(_headerKey, message.HeaderKey);
      parameters.Add(_locationIdKey, locationService ? locationService->GetCurrentLocationUid() : std::string());
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  std::string _startSubtype = "start";
  std::string _closeSubtype = "close";
  std::string _headerKey = "header";
  std::string _locationIdKey = "location_id";

  STORED(TutorCartoonsAnalyticsDataProvider, KwlAnalyticsDataProvider, _startSubtype, _closeSubtype, _headerKey,
         _locationIdKey);
};

// An achievement's step reached, and its reward taken.
class AchievementsAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Other::Achievements::Got>(
        [this](const auto& message) { SendAchievementEvent(_gotAction, message.Achievement, message.Step); }));
    subscriptions.push_back(On<Message::Other::Achievements::Taken>(
        [this](const auto& message) { SendAchievementEvent(_takeAction, message.Achievement, message.Step); }));
    return subscriptions;
  }

  void SendAchievementEvent(const std::string& action, const Ref<IAchievement>& achievement,
                            const Ref<IAchievementStep>& step) {
    // An achievement is required, since its uid opens the subtype; a missing step is allowed and
    // only leaves the number at 0.
    if (!achievement) throw Error("an achievement's message without the achievement");
    int number = 0;
    const std::vector<Ref<IAchievementStep>> steps = achievement->AchievementSteps();
    // Turns the step into its place counted from 1, so the third step of an achievement with uid x
    // gives x:3. A null step, or one that is not in the list, gives x:0.
    for (size_t index = 0; index < steps.size(); ++index)
      if (step && steps[index] == step) {
        number = static_cast<int>(index) + 1;
        break;
      }
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, Format("{}:{}", achievement->Uid(), number));
    parameters.Add(_actionKey, action);
    KwlAnalyticsDataProvider::SendEvent(std::move(parameters));
  }

  std::string _actionKey = "action";
  std::string _gotAction = "got";
  std::string _takeAction = "take";

  STORED(AchievementsAnalyticsDataProvider, KwlAnalyticsDataProvider, _actionKey, _gotAction, _takeAction);
};

REGISTER_STORED(QuestAnalyticsDataProvider);
REGISTER_STORED(TutorialAnalyticsDataProvider);
REGISTER_STORED(TutorCartoonsAnalyticsDataProvider);
REGISTER_STORED(AchievementsAnalyticsDataProvider);

}  // namespace Tidewell
