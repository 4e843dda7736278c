/*
 * Checks, stores and compares the single rewards that season records are built from. ToRecord and
 * FromRecord share four short keys, which must stay as they are for saved seasons to be read back.
 */
#include "game/battle_pass/season/battle_pass_reward.h"

#include <functional>

#include "base/json/json.h"
#include "base/text/text.h"

namespace Tidewell {

std::vector<std::string> BattlePassReward::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(_uid)) problems.push_back("_uid");
  if (_score <= 0) problems.push_back("_score");
  if (_count <= 0) problems.push_back("_count");
  return problems;
}

Json BattlePassReward::ToRecord() const {
  return Json::Object({{"i", _uid}, {"s", _score}, {"c", _count}, {"t", _type}});
}

Ref<BattlePassReward> BattlePassReward::FromRecord(const Json& json) {
  if (!json.IsObject()) return nullptr;
  return New<BattlePassReward>(json.Get<std::string>("i"), json.Get<int>("s"), json.Get<int>("c"), json.Get<int>("t"));
}

bool SameReward(const Ref<BattlePassReward>& a, const Ref<BattlePassReward>& b) {
  return a && b && a->Uid() == b->Uid() && a->Score() == b->Score() && a->Type() == b->Type();
}

bool BattlePassRewardComparer::Equals(const Ref<BattlePassReward>& a, const Ref<BattlePassReward>& b) const {
  return SameReward(a, b);
}

size_t BattlePassRewardComparer::Hash(const Ref<BattlePassReward>& reward) const {
  // Only the uid is hashed, so rewards that differ in score or type share a hash and Equals tells
  // them apart. Null hashes to 0 yet equals nothing, not even another null.
  return reward ? std::hash<std::string>{}(reward->Uid()) : 0;
}

REGISTER_STORED(BattlePassReward);

}  // namespace Tidewell
