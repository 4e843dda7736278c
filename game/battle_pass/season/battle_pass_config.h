#pragma once

#include <string>
#include <vector>

#include "base/stored/stored.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class BattlePassReward;
class IBattlePass;
class IBattlePassDailyTask;
class IBattlePassStaticTask;
class IEventLocationDescriptionConfig;

// A season as content: its window, its track of rewards, its final reward and its tasks. The task objects are the
// season's live tasks too, so one config serves one season at a time.
class IBattlePassConfig : public virtual Object {
public:
  virtual const std::string& Uid() const = 0;
  // The map location of the season.
  virtual const std::string& BattlePassUid() const = 0;
  virtual const std::string& RealProductId() const = 0;
  virtual int64_t StartTime() const = 0;
  virtual int64_t EndTime() const = 0;
  // Seconds before the end from which the season is no longer begun.
  virtual int64_t MinTimeRemaining() const = 0;
  virtual int StartScore() const = 0;
  virtual const std::vector<Ref<BattlePassReward>>& Rewards() const = 0;
  virtual const Ref<BattlePassReward>& FinalReward() const = 0;
  virtual const std::vector<std::string>& SpecialRewards() const = 0;
  virtual const std::vector<int>& Markers() const = 0;
  virtual const std::vector<Ref<IBattlePassStaticTask>>& StaticTasks() const = 0;
  virtual const std::vector<Ref<IBattlePassDailyTask>>& DailyTasks() const = 0;
  // Each broken rule, named by its field.
  virtual std::vector<std::string> Validate() const = 0;
};

class BattlePass final : public IBattlePassConfig {
public:
  const std::string& Uid() const override { return _uid; }
  const std::string& BattlePassUid() const override { return _battlePassUid; }
  const std::string& RealProductId() const override { return _realProductId; }
  int64_t StartTime() const override { return _startTime; }
  int64_t EndTime() const override { return _endTime; }
  int64_t MinTimeRemaining() const override { return _minTimeRemaining; }
  int StartScore() const override { return _startScore; }
  const std::vector<Ref<BattlePassReward>>& Rewards() const override { return _rewards; }
  const Ref<BattlePassReward>& FinalReward() const override { return _finalReward; }
  const std::vector<std::string>& SpecialRewards() const override { return _specialRewards; }
  const std::vector<int>& Markers() const override { return _markers; }
  const std::vector<Ref<IBattlePassStaticTask>>& StaticTasks() const override { return _staticTasks; }
  const std::vector<Ref<IBattlePassDailyTask>>& DailyTasks() const override { return _dailyTasks; }
  std::vector<std::string> Validate() const override;

private:
  std::string _uid;
  std::string _battlePassUid;
  int64_t _startTime = 0;
  int64_t _endTime = 0;
  int32_t _minTimeRemaining = 0;
  int _antiRepeatStackSize = 0;  // Carried by the content; nothing reads it.
  int _levelsAhead = 0;          // Carried by the content; nothing reads it.
  std::string _realProductId;
  int _startScore = 0;
  std::vector<Ref<BattlePassReward>> _rewards;
  Ref<BattlePassReward> _finalReward;
  std::vector<std::string> _specialRewards;
  std::vector<int> _markers;
  int _finalMarker = 0;  // Carried by the content; nothing reads it.
  std::vector<Ref<IBattlePassStaticTask>> _staticTasks;
  std::vector<Ref<IBattlePassDailyTask>> _dailyTasks;

  STORED(BattlePass, Object, _uid, _battlePassUid, _startTime, _endTime, _minTimeRemaining, _antiRepeatStackSize,
         _levelsAhead, _realProductId, _startScore, _rewards, _finalReward, _specialRewards, _markers, _finalMarker,
         _staticTasks, _dailyTasks);
};

// One tier of drawn rewards: the goods it may draw, and what it gives once none is left.
class BattlePassTierRewards final : public virtual Object {
public:
  struct Info {
    std::string Uid;
    std::vector<std::string> Rewards;  // A copy of the config's list.
    std::string DefaultConsumable;
    int DefaultCount = 0;
  };

  const std::string& Uid() const { return _uid; }
  void SetUid(std::string uid) { _uid = std::move(uid); }
  Info GetInfo() const { return {_uid, _rewards, _defaultConsumable, _defaultCount}; }

private:
  std::string _uid;
  std::vector<std::string> _rewards;
  std::string _defaultConsumable;
  int _defaultCount = 0;

  STORED(BattlePassTierRewards, Object, _uid, _rewards, _defaultConsumable, _defaultCount);
};

// Turns the placeholders of a track into goods the town does not hold yet, drawn once when the season starts.
class BattlePassRewardsGeneratorConfig final : public virtual Object {
public:
  // Built anew at each call, so callers never change the config's lists.
  std::vector<BattlePassTierRewards::Info> TierRewards() const;
  std::vector<std::string> Validate() const;

private:
  std::vector<Ref<BattlePassTierRewards>> _tierRewards;

  STORED(BattlePassRewardsGeneratorConfig, Object, _tierRewards);
};

// The bank's entry for a season's premium track.
class BattlePassBankItem final : public IBattlePassBankItem {
public:
  explicit BattlePassBankItem(Ref<IBattlePass> battlePass) : _battlePass(std::move(battlePass)) {}

  const Ref<IBattlePass>& GetBattlePass() const override { return _battlePass; }
  std::string RealProductId() const override;

private:
  Ref<IBattlePass> _battlePass;
};

class BattlePassSeasonInfo final : public virtual Object {
public:
  const std::string& Uid() const { return _uid; }
  Task<Ref<IEventLocationDescriptionConfig>> LoadConfig(std::string releaseTrigger) const;

private:
  std::string _uid;
  AssetReference _configReference;

  STORED(BattlePassSeasonInfo, Object, _uid, _configReference);
};

// A list of seasons with the sound of a premium purchase. Content may hold one; no flow reads it.
class IBattlePassesConfig : public virtual IConfig {
public:
  virtual const std::vector<Ref<BattlePassSeasonInfo>>& SeasonsConfigs() const = 0;
  virtual const AssetReference& PremiumBuyClipReference() const = 0;
};

class BattlePassesConfig final : public BaseConfig, public IBattlePassesConfig {
public:
  const std::vector<Ref<BattlePassSeasonInfo>>& SeasonsConfigs() const override { return _seasonInfos; }
  const AssetReference& PremiumBuyClipReference() const override { return _premiumBuyClipReference; }
  std::vector<std::string> Validate() const;

private:
  std::vector<Ref<BattlePassSeasonInfo>> _seasonInfos;
  AssetReference _premiumBuyClipReference;

  STORED(BattlePassesConfig, BaseConfig, _seasonInfos, _premiumBuyClipReference);
};

}  // namespace Tidewell
