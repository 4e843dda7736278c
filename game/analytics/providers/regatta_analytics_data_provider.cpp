/*
 * Turns regatta messages into events with a common head. All handlers but the one for a shown
 * popup go through Send, which resolves the regatta and the clan, writes the clan's id, the
 * season's skin, the start time and the subtype, then lets a callback add the fields of that
 * event. SendTask adds the fields shared by cancelled and completed tasks. The class holds no
 * state of its own: regatta and clan are looked up when a message arrives, and missing ones become
 * zeros or empty strings.
 */
#include <string>
#include <vector>

#include "base/text/format.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// Tells our own backend of each step of the regatta: tasks taken, done, given up and replaced, buoys, tokens, the
// shop, the end and its rewards, and the lesson. The events share one id and differ by their subtype.
class RegattaAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    using namespace Message::Regatta;
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<BuoyAchieved>([this](const BuoyAchieved& message) {
      Send("bui_achieved", nullptr, [&](AnalyticsParameters& event) { event.Add("boui_index", message.BouyIndex); });
    }));
    subscriptions.push_back(
        On<CancelActiveTask>([this](const CancelActiveTask& message) { SendTask("cancelActiveTask", message); }));
    subscriptions.push_back(
        On<CompleteTask>([this](const CompleteTask& message) { SendTask("completeTask", message); }));
    subscriptions.push_back(On<Created>([this](const Created&) {
      Send("created", nullptr, [](AnalyticsParameters& event) {
        // A null info means the regatta that Described finds. Send gets the same null, so
        // regattaID, season and regattaStart speak of one regatta.
        event.Add("regattaID", RegattaIndex(nullptr));
        event.Add("players", Players());
        event.Add("league", Session::Provider::Get<IRegattaProvider>()->GetLeague());
      });
    }));
    subscriptions.push_back(On<GoRegattaViaSticker>(
        [this](const GoRegattaViaSticker&) { Send("go_regatta_sticker", nullptr, [](auto&) {}); }));
    subscriptions.push_back(On<GoRegattaViaTaskInfo>(
        [this](const GoRegattaViaTaskInfo&) { Send("go_regatta_task_info", nullptr, [](auto&) {}); }));
    // The model's type picks the regatta popup out of the other UI elements shown. This event is
    // built without Send, so it carries the subtype open alone, with no clan, season or start, and
    // has to call Guarded itself.
    subscriptions.push_back(On<Message::Ui::Element::Shown>([this](const Message::Ui::Element::Shown& shown) {
      if (!As<RegattaPopupModel>(shown.ElementModel)) return;
      Guarded([&] {
        AnalyticsParameters event;
        event.Add(SUBTYPE_KEY, std::string("open"));
        SendEvent(std::move(event));
      });
    }));
    subscriptions.push_back(On<RegattaEnd>([this](const RegattaEnd& message) {
      Send("regatta_result", nullptr, [&](AnalyticsParameters& event) {
        event.Add("place", message.Place);
        event.Add("score", message.Score);
        event.Add("regattaID", RegattaIndex(nullptr));
        event.Add("players", Players());
      });
    }));
    subscriptions.push_back(On<RewardReceived>([this](const RewardReceived& message) {
      Send("regatta_reward_reason", nullptr, [&](AnalyticsParameters& event) {
        event.Add("place", message.Place);
        event.Add("consumable", message.ConsumableConfig ? message.ConsumableConfig->Uid() : std::string());
        event.Add("amount", message.Amount);
        event.Add("regattaID", RegattaIndex(nullptr));
      });
    }));
    subscriptions.push_back(On<ReplaceTask>([this](const ReplaceTask& message) {
      Send("replaceTask", nullptr, [&](AnalyticsParameters& event) {
        event.Add("regattaID", RegattaIndex(nullptr));
        event.Add("difficulty", message.Difficulty);
        event.Add("taskDifficulty", message.TaskDifficulty);
        event.Add("taskQuantity", message.TaskQuantity);
        event.Add("taskReward", message.TaskReward);
        event.Add("taskType", message.TaskType);
      });
    }));
    subscriptions.push_back(On<SeasonShopBought>([this](const SeasonShopBought& message) {
      Send("season_shop_bought", nullptr, [&](AnalyticsParameters& event) {
        event.Add("item", message.ItemUid);
        event.Add("number", message.ItemsCount);
      });
    }));
    subscriptions.push_back(On<SeasonShopOpenViaUi>([this](const SeasonShopOpenViaUi&) {
      Send("season_shop_open_ui", nullptr,
           [](AnalyticsParameters& event) { event.Add("regattaID", RegattaIndex(nullptr)); });
    }));
    subscriptions.push_back(On<SeasonShopOpenViaLocationItem>([this](const SeasonShopOpenViaLocationItem&) {
      Send("season_shop_open_map", nullptr,
           [](AnalyticsParameters& event) { event.Add("regattaID", RegattaIndex(nullptr)); });
    }));
    subscriptions.push_back(
        On<ShuffleCard>([this](const ShuffleCard&) { Send("shuffle_card", nullptr, [](auto&) {}); }));
    subscriptions.push_back(
        On<SpeedUpTask>([this](const SpeedUpTask&) { Send("speedup_task", nullptr, [](auto&) {}); }));
    subscriptions.push_back(On<Message::Regatta::TakeTask>([this](const Message::Regatta::TakeTask& message) {
      // The task's fields are read through this pointer, so a message without a task sends
      // nothing, not even the common head.
      if (!message.Task) return;
      Send("take_task", nullptr, [&](AnalyticsParameters& event) {
        event.Add("players", Players());
        event.Add("regattaID", RegattaIndex(nullptr));
        event.Add("taskQuantity", message.Task->Number());
        event.Add("taskReward", message.Task->Score());
        event.Add("taskDifficulty", message.Task->DifficultyUid());
        event.Add("taskType", message.Task->Type());
        event.Add("tokensNumber", message.Task->Tokens());
        // The key is left out, not sent empty, when the task names no consumable; SendTask treats
        // an empty TaskSubtype the same way.
        if (!message.Task->ConsumableUid().empty()) event.Add("taskSubtype", message.Task->ConsumableUid());
      });
    }));
    subscriptions.push_back(On<TakeRewardCard>([this](const TakeRewardCard& message) {
      // The message names its own regatta, which need not be the current one, so SeasonInfo is
      // given to both Send and RegattaIndex. Passing it to only one of them could mix two regattas
      // in one event; when it is null, both fall back to the same lookup.
      Send("take_reward_card", message.SeasonInfo, [&](AnalyticsParameters& event) {
        event.Add("regattaID", RegattaIndex(message.SeasonInfo));
        event.Add("amount", message.Amount);
        event.Add("consumable", message.ConsumableUid);
        event.Add("buyos", message.BouyCount);
      });
    }));
    subscriptions.push_back(On<TokenOverStorage>([this](const TokenOverStorage& message) {
      Send("token_over_storage", nullptr, [&](AnalyticsParameters& event) { event.Add("token", message.TokensCount); });
    }));
    subscriptions.push_back(On<TokensChanged>([this](const TokensChanged& message) {
      Send("tokens_changed", nullptr, [&](AnalyticsParameters& event) {
        event.Add("tokens", message.Tokens);
        event.Add("delta", message.Delta);
      });
    }));
    subscriptions.push_back(On<TutorialEvent>([this](const TutorialEvent& message) {
      // The order must follow the values of EventType, which serve as indexes: 0 gives
      // tutorial_season_shop_click and 3 gives tutorial_button_go.
      static const char* const subtypes[] = {"tutorial_season_shop_click", "tutorial_nb_open", "tutorial_regatta_open",
                                             "tutorial_button_go"};
      const auto index = static_cast<size_t>(message.EventType);
      // A value past the table, such as 4, is logged and sends nothing; a negative one turns into
      // a huge size_t and is caught here too.
      if (index >= std::size(subtypes)) {
        Log::Error("Couldn't find subtype for such regatta tutorial event: " + std::to_string(index));
        return;
      }
      Send(subtypes[index], nullptr, [](AnalyticsParameters& event) {
        // The player's token count at the moment of the event, not a number from the message.
        event.Add("tokens", ConsumableUtility::GetConsumableCount("i_season_regatta_token"));
      });
    }));
    return subscriptions;
  }

  // The regatta an event speaks of: the given one, else the player's, else the one that runs by the calendar.
  static Ref<RegattaSeasonInfo> Described(Ref<RegattaSeasonInfo> info) {
    // A given info wins without touching the provider, so an event about a known regatta does not
    // depend on the current one.
    if (info) return info;
    const auto provider = Session::Provider::TryGet<IRegattaProvider>();
    // Until the provider is there and initialized the result is null, and the callers write empty
    // strings for season, regattaStart and regattaID.
    if (!provider || !provider->RegattaInitialized()) return nullptr;
    if (auto current = provider->GetCurrentRegattaInfo()) return current;
    return provider->FindCurrentRegattaInfo();
  }

  static Ref<NeighborhoodModel> Clan() {
    const auto clans = Session::Service::TryGet<INeighborhoodService>();
    return clans ? clans->GetNeighborhoodModel() : nullptr;
  }

  static int32_t Players() {
    const auto clan = Clan();
    return clan ? static_cast<int32_t>(clan->Players().size()) : 0;
  }

  // The index is returned as text so that a regatta that was not found, which gives an empty
  // string, can be told from one with index 0.
  static std::string RegattaIndex(Ref<RegattaSeasonInfo> info) {
    info = Described(std::move(info));
    return info ? std::to_string(info->SeasonRegattaIndex()) : std::string();
  }

  // "MM/dd/yyyy HH:mm:ss", as the backend's reports read it.
  static std::string StartText(const Ref<RegattaSeasonInfo>& info) {
    if (!info) return {};
    const DateTime::Calendar date = info->StartDate().ToCalendar();
    // Each part is padded with zeros to a fixed width, month first: Month 3 and Day 5 begin the
    // text with 03/05/.
    return Format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", date.Month, date.Day, date.Year, date.Hour, date.Minute,
                  date.Second);
  }

  // The callback may hold references to the handler's message. Those, and the ones captured here,
  // are valid only until Send returns, so the work given to Guarded has to finish within this
  // call.
  template <class Extra>
  void Send(const std::string& subtype, Ref<RegattaSeasonInfo> info, Extra extra) {
    Guarded([&] {
      const Ref<RegattaSeasonInfo> described = Described(info);
      const auto clan = Clan();
      AnalyticsParameters event;
      event.Add("neighborhoodID", clan ? clan->Id() : int64_t{0});
      // The skin stands for the season; it is empty both when no regatta is found and when the
      // regatta has no season config.
      event.Add("season", described && described->RegattaSeasonConfig() ? described->RegattaSeasonConfig()->Skin()
                                                                        : std::string());
      event.Add("regattaStart", StartText(described));
      event.Add(SUBTYPE_KEY, subtype);
      extra(event);
      SendEvent(std::move(event));
    });
  }

  // A template because CancelActiveTask and CompleteTask are separate types that share field
  // names; another message can use it if it has the six fields read here. The task's data come
  // from the message, not from the player's current task.
  template <class TaskMessage>
  void SendTask(const std::string& subtype, const TaskMessage& message) {
    Send(subtype, nullptr, [&](AnalyticsParameters& event) {
      event.Add("taskDifficulty", message.TaskDifficulty);
      event.Add("regattaID", RegattaIndex(nullptr));
      event.Add("players", Players());
      event.Add("taskType", message.TaskType);
      event.Add("tokensNumber", message.TokensNumber);
      event.Add("taskQuantity", message.TaskQuantity);
      event.Add("taskReward", message.TaskReward);
      if (!message.TaskSubtype.empty()) event.Add("taskSubtype", message.TaskSubtype);
    });
  }

  STORED(RegattaAnalyticsDataProvider, KwlAnalyticsDataProvider);
};

REGISTER_STORED(RegattaAnalyticsDataProvider);

}  // namespace Tidewell
