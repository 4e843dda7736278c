#pragma once

#include "game/profile/models/base_model.h"
#include "game/profile/models/model_property.h"

namespace Tidewell {

// A beach customer's visit as older versions of the game kept it, at the root of the state. Nothing writes it now: it
// is read once, when the customer's record is converted, and then removed.
class BeachOrderMeta final : public BaseModel {
public:
  using BaseModel::BaseModel;

  static constexpr char FEED_KEY[] = "feedTime";
  static constexpr char AWAY_TIME[] = "awayTime";
  static constexpr char RETURN_TIME[] = "returnTime";
  static constexpr char COINS[] = "coins";
  static constexpr char EXP[] = "exp";
  static constexpr char CURRENT_ORDER_INDEX[] = "currentOrderIndex";
  static constexpr char IS_FIRST_ARRIVE[] = "firstArrive";
  static constexpr char IS_ORDER_HARD[] = "orderHard";

  MODEL_VALUE(int64_t, FeedTime, FEED_KEY);       // Server second when eating began; 0 for none.
  MODEL_VALUE(int64_t, AwayTime, AWAY_TIME);      // When the customer's patience ends.
  MODEL_VALUE(int64_t, ReturnTime, RETURN_TIME);  // When an absent customer comes back.
  MODEL_VALUE(int, Coins, COINS);
  MODEL_VALUE(int, Exp, EXP);
  MODEL_VALUE(int, CurrentOrderIndex, CURRENT_ORDER_INDEX);
  MODEL_VALUE(bool, IsFirstArrive, IS_FIRST_ARRIVE);
  MODEL_VALUE(bool, IsHard, IS_ORDER_HARD);

  void Clear() {
    if (Pipe()) Pipe()->Remove(ModelPath());
  }
};

}  // namespace Tidewell
