#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/level_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/profile/state/state_messages.h"
#include "tools/journey/steps/farming/on_the_map.h"

namespace Tidewell {

// Where the coins and the experience of each level came from: orders against all that came in, and by source.
class IncomeTally {
public:
  IncomeTally() : _levelSeen(FarmersLevel()->LevelCount()) {
    _subscriptions += Message::State::ConsumableSet::Subscribe([this](const Message::State::ConsumableSet& message) {
      Gain(message.DataContainer.ChangeType, message.DataContainer.Amount, message.DataContainer.Subtype);
    });
    _subscriptions += Message::State::ItemsSet::Subscribe([this](const Message::State::ItemsSet& message) {
      Gain(message.DataContainer.Item, message.DataContainer.Amount, message.DataContainer.Act);
    });
  }

  // "coins 120/200 and experience 40/60 from orders, the largest 25 (coins: order 120, level 80; experience: ...)"
  std::string Line(int level) const {
    const Income& income = _levels.contains(level) ? _levels.at(level) : Income{};
    const auto sources = [](const std::map<std::string, int64_t>& bySource) {
      std::string text;
      for (const auto& [source, amount] : bySource) text += Format("{}{} {}", text.empty() ? "" : ", ", source, amount);
      return text;
    };
    return Format("coins {}/{} and experience {}/{} from orders, the largest {} (coins: {}; experience: {})",
                  income.FromOrders.Coins, income.All.Coins, income.FromOrders.Experience, income.All.Experience,
                  income.LargestOrderExperience, sources(income.CoinSources), sources(income.ExperienceSources));
  }

  // Over the levels from `first` on: none when orders brought more than half of both.
  std::optional<std::string> Shortfall(int first) const {
    Amounts orders, all;
    // Only a run that began before that level and played two whole levels from there on tells how a farm earns: one
    // that a journey starts in the middle of a farm's life has its own aims.
    const auto played = std::ranges::count_if(
        _levels, [&](const auto& entry) { return entry.first >= first && entry.first < FarmersLevel()->LevelCount(); });
    if (_levels.empty() || _levels.begin()->first >= first || played < 2) return std::nullopt;
    for (const auto& [level, income] : _levels)
      if (level >= first) {
        orders.Coins += income.FromOrders.Coins;
        orders.Experience += income.FromOrders.Experience;
        all.Coins += income.All.Coins;
        all.Experience += income.All.Experience;
      }
    if (orders.Coins * 2 > all.Coins && orders.Experience * 2 > all.Experience) return std::nullopt;
    return Format("from level {} on orders brought {} of {} coins and {} of {} experience", first, orders.Coins,
                  all.Coins, orders.Experience, all.Experience);
  }

private:
  struct Amounts {
    int64_t Coins = 0;
    int64_t Experience = 0;
  };
  struct Income {
    Amounts FromOrders;
    Amounts All;
    std::map<std::string, int64_t> CoinSources;
    std::map<std::string, int64_t> ExperienceSources;
    int64_t LargestOrderExperience = 0;  // What the richest single order of the level paid in experience.
  };

  Income& At(int offset = 0) { return _levels[FarmersLevel()->LevelCount() + offset]; }

  // The levels left since the last look, each with the reward that its popup is still to pay.
  void NoteLevelsLeft() {
    for (const int level = FarmersLevel()->LevelCount(); _levelSeen < level; ++_levelSeen) {
      std::map<std::string, int> reward;
      if (const auto config = Assets::Load<LevelConfig>(Format("Levels/{}", _levelSeen)))
        for (const auto& goods : config->LevelUpRewards())
          if (goods && goods->GetItemConsumableConfig())
            reward[goods->GetItemConsumableConfig()->Uid()] += goods->Count();
      _unpaidLevelUps.emplace_back(_levelSeen, std::move(reward));
    }
  }

  void Gain(const std::string& uid, int amount, const std::string& source) {
    if (amount <= 0) return;
    NoteLevelsLeft();
    if (source != LevelUpReward) return Book(At(), uid, amount, source);
    // The reward of a level-up is paid once the new level has begun, for the level that was completed: a jump over
    // two levels pays both of them at the next, each for its own level, the earlier first.
    while (amount > 0) {
      const auto owed =
          std::ranges::find_if(_unpaidLevelUps, [&](const auto& left) { return left.second.contains(uid); });
      if (owed == _unpaidLevelUps.end()) return Book(At(-1), uid, amount, source);
      const int paid = std::min(amount, owed->second.at(uid));
      Book(_levels[owed->first], uid, paid, source);
      amount -= paid;
      if ((owed->second.at(uid) -= paid) == 0) owed->second.erase(uid);
      if (owed->second.empty()) _unpaidLevelUps.erase(owed);
    }
  }

  static void Book(Income& income, const std::string& uid, int amount, const std::string& source) {
    Add(uid, amount, income.All);
    if (source == OrderPay) Add(uid, amount, income.FromOrders);
    if (source == OrderPay && uid == "xp")
      income.LargestOrderExperience = std::max<int64_t>(income.LargestOrderExperience, amount);
    if (uid == "coin") income.CoinSources[source.empty() ? "?" : source] += amount;
    if (uid == "xp") income.ExperienceSources[source.empty() ? "?" : source] += amount;
  }

  static void Add(const std::string& uid, int count, Amounts& amounts) {
    if (uid == "coin") amounts.Coins += count;
    if (uid == "xp") amounts.Experience += count;
  }

  static constexpr char OrderPay[] = "order";  // The source of what a filled order pays.
  static constexpr char LevelUpReward[] = "levelUp";

  std::map<int, Income> _levels;
  int _levelSeen;
  std::deque<std::pair<int, std::map<std::string, int>>> _unpaidLevelUps;
  Subscriptions _subscriptions;
};

}  // namespace Tidewell
