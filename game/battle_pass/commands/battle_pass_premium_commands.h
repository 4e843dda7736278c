#pragma once

#include <string>

#include "base/async/task.h"
#include "game/battle_pass/season/battle_pass_source_type.h"
#include "game/battle_pass/season/i_battle_pass.h"

namespace Tidewell {

class IOffer;

// Buys the premium track of a season through the store, under a journal record, so that a purchase cut off anywhere
// is granted once. True when it was bought.
class BuyPremiumBattlePassCommand {
public:
  static constexpr char HELD_HEADER_KEY[] = "battlepass.premium_held.title";
  static constexpr char HELD_TEXT_KEY[] = "battlepass.premium_held.text";

  BuyPremiumBattlePassCommand(std::string realProductId, Ref<IBattlePass> battlePass, BattlePassSourceType sourceType,
                              Ref<IOffer> offer = nullptr)
      : _realProductId(std::move(realProductId)),
        _battlePass(std::move(battlePass)),
        _sourceType(sourceType),
        _offer(std::move(offer)) {}

  Task<bool> Execute(this BuyPremiumBattlePassCommand self);

private:
  Task<bool> TryPurchasePremium(this BuyPremiumBattlePassCommand self);
  bool TryCompleteOffer() const;
  static void TryShowPremiumEffect();

  std::string _realProductId;
  Ref<IBattlePass> _battlePass;
  BattlePassSourceType _sourceType{};
  Ref<IOffer> _offer;
};

// Turns the running season's premium track on or off; fails when no season runs.
class SetPremiumBattlePassCommand {
public:
  explicit SetPremiumBattlePassCommand(bool enable) : _enable(enable) {}

  Task<> Execute(this SetPremiumBattlePassCommand self);

private:
  bool _enable = false;
};

}  // namespace Tidewell
