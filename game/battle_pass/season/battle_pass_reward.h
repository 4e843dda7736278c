#pragma once

#include <string>

#include "base/stored/stored.h"

namespace Tidewell {

class Json;

// One reward of a season's track: goods, a booster or a decoration, reached at a score. In a season config a
// reward whose uid names a tier of the rewards generator is a placeholder, replaced by a drawn reward at the start.
class BattlePassReward final : public virtual Object {
public:
  enum Kind { Default = 0, Premium = 1, Final = 2 };

  BattlePassReward() = default;
  BattlePassReward(std::string uid, int score, int count, int type)
      : _uid(std::move(uid)), _score(score), _count(count), _type(type) {}

  const std::string& Uid() const { return _uid; }
  int Score() const { return _score; }
  int Count() const { return _count; }
  int Type() const { return _type; }

  bool IsDefault() const { return _type == Default; }
  // The final reward counts as premium.
  bool IsPremium() const { return _type > Default; }
  bool IsFinal() const { return _type == Final; }

  // Content rules, each failure under the field's name.
  std::vector<std::string> Validate() const;

  // The stored form, {"i": uid, "s": score, "c": count, "t": type}.
  Json ToRecord() const;
  static Ref<BattlePassReward> FromRecord(const Json& json);

private:
  std::string _uid;
  int _score = 0;
  int _count = 0;
  int _type = Default;

  STORED(BattlePassReward, Object, _uid, _score, _count, _type);
};

// Two rewards are one when uid, score and type agree; the count plays no part.
struct BattlePassRewardComparer {
  bool Equals(const Ref<BattlePassReward>& a, const Ref<BattlePassReward>& b) const;
  size_t Hash(const Ref<BattlePassReward>& reward) const;
};

bool SameReward(const Ref<BattlePassReward>& a, const Ref<BattlePassReward>& b);

}  // namespace Tidewell
