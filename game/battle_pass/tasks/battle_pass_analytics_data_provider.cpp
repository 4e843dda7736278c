/*
 * Turns battle pass messages into analytics events. GetMessagesForRegistering builds one
 * subscription per message; each handler runs inside Guarded and calls the sender for its group:
 * season, task, reward or ticket. Each sender starts from CreateParameters, so all events share
 * the subtype, the season's id and the ticket flag, then adds its own fields and hands the set to
 * SendEvent. The class keeps no state of its own between messages.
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
  // The list is returned by value and belongs to the caller. The handlers capture this, so the
  // subscriptions must not outlive the provider.
  std::vector<Subscription> GetMessagesForRegistering() override {
    namespace BP = Message::BattlePass;
    std::vector<Subscription> subscriptions;
    // Makes a handler for messages that report only the season. The subtype is kept as a bare
    // pointer and read long after this method returns, so pass string literals only.
    const auto season = [this](const char* subtype) {
      return [this, subtype](const Ref<IBattlePass>& battlePass) {
        Guarded([&] { SendRegularEvent(subtype, battlePass, std::nullopt); });
      };
    };
    // Each message names its season field differently, so a small wrapper picks the field and
    // passes it to the shared handler.
    subscriptions.push_back(BP::Started::Subscribe(
        this, [on = season("start")](const BP::Started& message) { on(message.StartedBattlePass); }, 0));
    subscriptions.push_back(BP::LaunchedFromPopup::Subscribe(
        this, [on = season("go")](const BP::LaunchedFromPopup& message) { on(message.LaunchedBattlePass); }, 0));
    subscriptions.push_back(BP::Task::Activated::Subscribe(
        this,
        [this](const BP::Task::Activated& message) {
          Guarded([&] { SendTaskEvent("task_start", message.BattlePass, message.Task, message.IsDaily); });
        },
        0));
    subscriptions.push_back(BP::Task::Completed::Subscribe(
        this,
        [this](const BP::Task::Completed& message) {
          Guarded([&] { SendTaskEvent("task_finished", message.BattlePass, message.Task, message.IsDaily); });
        },
        0));
    // The daily flag is fixed to true here, so an expired task goes out with context_type "daily"
    // and its tier name.
    subscriptions.push_back(BP::Task::Expired::Subscribe(
        this,
        [this](const BP::Task::Expired& message) {
          Guarded([&] { SendTaskEvent("task_expired", message.BattlePass, message.Task, true); });
        },
        0));
    subscriptions.push_back(BP::Reward::Unlocked::Subscribe(
        this,
        [this](const BP::Reward::Unlocked& message) {
          Guarded([&] { SendRewardEvent("reward_available", message.BattlePass, message.Reward); });
        },
        0));
    subscriptions.push_back(BP::Reward::Claimed::Subscribe(
        this,
        [this](const BP::Reward::Claimed& message) {
          Guarded([&] { SendRewardEvent("reward_get", message.BattlePass, message.Reward); });
        },
        0));
    // Tap, buy and close carry the same fields, so the steps of a purchase can be compared by
    // where the player came from.
    subscriptions.push_back(BP::Premium::TriedPurchase::Subscribe(
        this,
        [this](const BP::Premium::TriedPurchase& message) {
          Guarded([&] { SendTicketEvent("ticket_tap", message.BattlePass, message.SourceType); });
        },
        0));
    subscriptions.push_back(BP::Premium::Bought::Subscribe(
        this,
        [this](const BP::Premium::Bought& message) {
          Guarded([&] { SendTicketEvent("ticket_buy", message.BattlePass, message.SourceType); });
        },
        0));
    subscriptions.push_back(BP::Premium::CanceledPurchase::Subscribe(
        this,
        [this](const BP::Premium::CanceledPurchase& message) {
          Guarded([&] { SendTicketEvent("ticket_close", message.BattlePass, message.SourceType); });
        },
        0));
    // Reported as a season event: it carries the season's score and no details of the final
    // reward.
    subscriptions.push_back(BP::Reward::UnlockedFinal::Subscribe(
        this, [on = season("max_points")](const BP::Reward::UnlockedFinal& message) { on(message.CurrentBattlePass); },
        0));
    // Among the events sent through SendRegularEvent this one alone passes a source, and so alone
    // carries context_type.
    subscriptions.push_back(BP::SwitchedScreen::Subscribe(
        this,
        [this](const BP::SwitchedScreen& message) {
          Guarded([&] { SendRegularEvent("go_to_screen", message.BattlePass, message.SourceType); });
        },
        0));
    subscriptions.push_back(BP::Finished::Subscribe(
        this, [on = season("end")](const BP::Finished& message) { on(message.FinishedBattlePass); }, 0));
    return subscriptions;
  }

  // An unknown tier is logged and gives an empty name, but the event still goes out. A daily task
  // whose content leaves the tier at its default of 0 ends up there.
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

  // The switch has no default, which lets a compiler warn when a new source is added but not
  // listed. A value that matches no case is logged as its number and sent as an empty string.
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

  // A null season does not stop the event: it goes out with an empty id and got_ticket false.
  static AnalyticsParameters CreateParameters(const std::string& subtype, const Ref<IBattlePass>& season) {
    AnalyticsParameters parameters;
    parameters.Add("subtype", subtype);
    parameters.Add("battlepass_id", season ? season->BattlePassUid() : std::string());
    parameters.Add("got_ticket", season && season->IsPremium());
    return parameters;
  }

  void SendRegularEvent(const std::string& subtype, const Ref<IBattlePass>& season,
                        std::optional<BattlePassSourceType> source) {
    AnalyticsParameters parameters = CreateParameters(subtype, season);
    // Without a source the parameter is left out altogether rather than sent empty.
    if (source) parameters.Add("context_type", GetSource(*source));
    parameters.Add("point", season ? season->Score() : 0);
    SendEvent(std::move(parameters));
  }

  // The season may be null but the task may not: its score, uid and goal are read unconditionally.
  void SendTaskEvent(const std::string& subtype, const Ref<IBattlePass>& season, const Ref<IBattlePassTask>& task,
                     bool isDaily) {
    AnalyticsParameters parameters = CreateParameters(subtype, season);
    // Both tests are needed. Static tasks built on BaseBattlePassTask also implement the daily
    // interface, so the cast alone would report a difficulty for them.
    if (isDaily)
      if (const auto daily = As<IBattlePassDailyTask>(task)) parameters.Add("difficulty", GetTierName(daily->Tier()));
    // In C++ a const char pointer converts to bool more readily than to std::string; the explicit
    // string rules that out.
    parameters.Add("context_type", std::string(isDaily ? "daily" : "constant"));
    // The meaning of "point" depends on the event: the task's score here, the season's in regular
    // events, the reward's in reward events.
    parameters.Add("point", task->Score());
    parameters.Add("name", task->Uid());
    // This is the goal, not the progress made so far.
    parameters.Add("count", task->RequiredCount());
    SendEvent(std::move(parameters));
  }

  void SendRewardEvent(const std::string& subtype, const Ref<IBattlePass>& season,
                       const Ref<BattlePassReward>& reward) {
    AnalyticsParameters parameters = CreateParameters(subtype, season);
    parameters.Add("context_type", std::string(reward->IsPremium() ? "premium" : "ordinary"));
    parameters.Add("point", reward->Score());
    parameters.Add("reward_type", reward->Uid());
    parameters.Add("reward_amount", reward->Count());
    SendEvent(std::move(parameters));
  }

  // The source is mandatory here and travels as from_key, where regular events use context_type.
  void SendTicketEvent(const std::string& subtype, const Ref<IBattlePass>& season, BattlePassSourceType source) {
    AnalyticsParameters parameters = CreateParameters(subtype, season);
    parameters.Add("from_key", GetSource(source));
    SendEvent(std::move(parameters));
  }

  STORED(BattlePassAnalyticsDataProvider, KwlAnalyticsDataProvider);
};

REGISTER_STORED(BattlePassAnalyticsDataProvider);

}  // namespace Tidewell
