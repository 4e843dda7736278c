/*
 * Turns the messages of a battle pass season into analytics events that are told apart by their
 * "subtype" parameter. GetMessagesForRegistering builds the subscriptions, and every handler ends
 * in one of four Send methods: for the season itself, a task, a reward or the premium ticket. Each
 * of these starts from CreateParameters, which writes the shared head, then adds its own fields
 * and moves the set into SendEvent. The class declares no data fields, so no event here depends on
 * an earlier one.
 */
#include "base/text/format.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/core/log/log.h"

namespace Tidewell {

// The season, its tasks, rewards and premium track, for our own backend.
class BattlePassAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  // The handlers capture this, so the returned subscriptions must not outlive the provider.
  std::vector<Subscription> GetMessagesForRegistering() override {
    namespace BP = Message::BattlePass;
    std::vector<Subscription> subscriptions;
    // Makes the handler for the four messages from which just the season is read: "start", "go",
    // "max_points" and "end". The inner lambda outlives this call and keeps subtype as a bare
    // pointer, which works because the callers pass string literals; a pointer into a local string
    // would dangle. With nullopt as the source, these events carry no "context_type".
    const auto season = [this](const char* subtype) {
      return [this, subtype](const Ref<IBattlePass>& battlePass) {
        Guarded([&] { SendRegularEvent(subtype, battlePass, std::nullopt); });
      };
    };
    subscriptions.push_back(
        On<BP::Started>([on = season("start")](const BP::Started& message) { on(message.StartedBattlePass); }));
    subscriptions.push_back(On<BP::LaunchedFromPopup>(
        [on = season("go")](const BP::LaunchedFromPopup& message) { on(message.LaunchedBattlePass); }));
    subscriptions.push_back(On<BP::Task::Activated>([this](const BP::Task::Activated& message) {
      SendTaskEvent("task_start", message.BattlePass, message.Task, message.IsDaily);
    }));
    subscriptions.push_back(On<BP::Task::Completed>([this](const BP::Task::Completed& message) {
      SendTaskEvent("task_finished", message.BattlePass, message.Task, message.IsDaily);
    }));
    // No daily flag is read from this message: the fixed true makes an expired task go out with
    // "context_type" set to "daily".
    subscriptions.push_back(On<BP::Task::Expired>([this](const BP::Task::Expired& message) {
      SendTaskEvent("task_expired", message.BattlePass, message.Task, true);
    }));
    subscriptions.push_back(On<BP::Reward::Unlocked>([this](const BP::Reward::Unlocked& message) {
      SendRewardEvent("reward_available", message.BattlePass, message.Reward);
    }));
    subscriptions.push_back(On<BP::Reward::Claimed>([this](const BP::Reward::Claimed& message) {
      SendRewardEvent("reward_get", message.BattlePass, message.Reward);
    }));
    subscriptions.push_back(On<BP::Premium::TriedPurchase>([this](const BP::Premium::TriedPurchase& message) {
      SendTicketEvent("ticket_tap", message.BattlePass, message.SourceType);
    }));
    subscriptions.push_back(On<BP::Premium::Bought>([this](const BP::Premium::Bought& message) {
      SendTicketEvent("ticket_buy", message.BattlePass, message.SourceType);
    }));
    subscriptions.push_back(On<BP::Premium::CanceledPurchase>([this](const BP::Premium::CanceledPurchase& message) {
      SendTicketEvent("ticket_close", message.BattlePass, message.SourceType);
    }));
    subscriptions.push_back(On<BP::Reward::UnlockedFinal>(
        [on = season("max_points")](const BP::Reward::UnlockedFinal& message) { on(message.CurrentBattlePass); }));
    // The one regular event with a source: a switch from BattlePassSourceType::Tasks, for example,
    // adds "context_type" = "tasks".
    subscriptions.push_back(On<BP::SwitchedScreen>([this](const BP::SwitchedScreen& message) {
      SendRegularEvent("go_to_screen", message.BattlePass, message.SourceType);
    }));
    subscriptions.push_back(
        On<BP::Finished>([on = season("end")](const BP::Finished& message) { on(message.FinishedBattlePass); }));
    return subscriptions;
  }

  // Tiers count from 1, so 2 gives "medium". A tier such as 0 or 4 is logged and gives an empty
  // string, which SendTaskEvent still writes as the difficulty.
  static std::string GetTierName(int tier) {
    switch (tier) {
      case 1:
        return "easy";
      case 2:
        return "medium";
      case 3:
        return "hard";
      default:
        Log::Error(Format("{0}: no name for such tier: {1}", "BattlePassAnalyticsDataProvider", tier));
        return "";
    }
  }

  // With no default case, a compiler can warn when a new enumerator lacks its text. A value that
  // matches no case leaves the switch, is logged as a number and gives an empty string, so the
  // event still goes out.
  static std::string GetSource(BattlePassSourceType source) {
    switch (source) {
      case BattlePassSourceType::PremiumRewardGot:
        return "premium-reward_got";
      case BattlePassSourceType::Offer:
        return "offer";
      case BattlePassSourceType::Tasks:
        return "tasks";
      case BattlePassSourceType::Reward:
        return "reward";
      case BattlePassSourceType::RewardInfo:
        return "reward_info";
    }
    Log::Error(Format("{0}: unknown source type - {1}", "BattlePassAnalyticsDataProvider", static_cast<int>(source)));
    return "";
  }

  // A null season is allowed: the id is then empty and "got_ticket" is false, so the keys are the
  // same with or without a season.
  static AnalyticsParameters CreateParameters(const std::string& subtype, const Ref<IBattlePass>& season) {
    AnalyticsParameters parameters;
    parameters.Add("subtype", subtype);
    parameters.Add("battlepass_id", season ? season->BattlePassUid() : std::string());
    parameters.Add("got_ticket", season && season->IsPremium());
    return parameters;
  }

  // Here "point" is the season's score, or 0 without a season, while the task and reward events
  // put their own score under the same key.
  void SendRegularEvent(const std::string& subtype, const Ref<IBattlePass>& season,
                        std::optional<BattlePassSourceType> source) {
    AnalyticsParameters parameters = CreateParameters(subtype, season);
    if (source) parameters.Add("context_type", GetSource(*source));
    parameters.Add("point", season ? season->Score() : 0);
    SendEvent(std::move(parameters));
  }

  // The season may be null, but the task must not be: its score, uid and count are read without a
  // check.
  void SendTaskEvent(const std::string& subtype, const Ref<IBattlePass>& season, const Ref<IBattlePassTask>& task,
                     bool isDaily) {
    AnalyticsParameters parameters = CreateParameters(subtype, season);
    // The tier exists only on the daily interface, hence the cast. A task flagged daily that does
    // not implement it goes out without "difficulty", yet still as "daily".
    if (isDaily)
      if (const auto daily = As<IBattlePassDailyTask>(task)) parameters.Add("difficulty", GetTierName(daily->Tier()));
    parameters.Add("context_type", std::string(isDaily ? "daily" : "constant"));
    parameters.Add("point", task->Score());
    parameters.Add("name", task->Uid());
    parameters.Add("count", task->RequiredCount());
    SendEvent(std::move(parameters));
  }

  // Needs a reward that is not null. "context_type" tells the track of the reward, while
  // "got_ticket" from CreateParameters tells whether the season is premium, so an "ordinary"
  // reward can come with "got_ticket" true.
  void SendRewardEvent(const std::string& subtype, const Ref<IBattlePass>& season,
                       const Ref<BattlePassReward>& reward) {
    AnalyticsParameters parameters = CreateParameters(subtype, season);
    parameters.Add("context_type", std::string(reward->IsPremium() ? "premium" : "ordinary"));
    parameters.Add("point", reward->Score());
    parameters.Add("reward_type", reward->Uid());
    parameters.Add("reward_amount", reward->Count());
    SendEvent(std::move(parameters));
  }

  // The source goes under "from_key" here, not under "context_type" as in SendRegularEvent, though
  // both take the text from GetSource.
  void SendTicketEvent(const std::string& subtype, const Ref<IBattlePass>& season, BattlePassSourceType source) {
    AnalyticsParameters parameters = CreateParameters(subtype, season);
    parameters.Add("from_key", GetSource(source));
    SendEvent(std::move(parameters));
  }

  STORED(BattlePassAnalyticsDataProvider, KwlAnalyticsDataProvider);
};

REGISTER_STORED(BattlePassAnalyticsDataProvider);

}  // namespace Tidewell
