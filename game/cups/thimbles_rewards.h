#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/math/vector.h"

namespace Tidewell {

class IThimblesConfig;
class ItemConsumableConfig;
class Sprite;
class ThimblesCup;

// What lies under one cup. It records its outcome before the prize popup opens, takes the record back when the player
// takes it, and then grants it.
class IThimblesReward : public virtual Object {
public:
  virtual Event<>& OnClaimed() = 0;
  // Empty for no text.
  virtual std::string DescriptionKey() const = 0;
  virtual bool Claimed() const = 0;
  virtual void SetClaimed(bool claimed) = 0;
  virtual Ref<Sprite> Icon() const = 0;
  virtual Ref<ItemConsumableConfig> GetItemConsumableConfig() const = 0;

  virtual Task<> RememberState() = 0;
  virtual Task<> ForgetState() = 0;
  virtual Task<> Give() = 0;
};

using ThimblesCups = std::vector<Ref<ThimblesCup>>;

// A prize that knows its cup and the desk's live row of cups, which the desk reorders at each open.
class BaseThimbleReward : public IThimblesReward {
public:
  BaseThimbleReward(const Ref<ThimblesCup>& cup, std::weak_ptr<const ThimblesCups> cups,
                    Ref<ItemConsumableConfig> config);

  Event<>& OnClaimed() final { return _onClaimed; }
  std::string DescriptionKey() const override { return {}; }
  bool Claimed() const final { return _claimed; }
  void SetClaimed(bool claimed) final;
  Ref<Sprite> Icon() const override;
  Ref<ItemConsumableConfig> GetItemConsumableConfig() const final { return _itemConsumableConfig; }

  // Grants one of `reward`'s good, which may be another cup's, and flies it from there to its counter.
  static void ClaimReward(const Ref<IThimblesReward>& reward, Vector3 position, const std::string& reason);

protected:
  // Stores the cups as they stand now, a claimed one as empty.
  Task<> UpdateItems() const;

  // Empty once the desk has gone.
  ThimblesCups GetThimblesCups() const;
  Ref<ThimblesCup> GetThimblesCup() const { return _thimblesCup.Lock(); }

private:
  bool _claimed = false;
  std::weak_ptr<const ThimblesCups> _thimblesCups;  // The desk's, which holds the cups that hold their prizes.
  Weak<ThimblesCup> _thimblesCup;
  Event<> _onClaimed;
  Ref<ItemConsumableConfig> _itemConsumableConfig;
};

class ConsumableReward : public BaseThimbleReward {
public:
  ConsumableReward(const Ref<ThimblesCup>& cup, std::weak_ptr<const ThimblesCups> cups,
                   Ref<ItemConsumableConfig> config, std::function<void()> continueGame);

  Task<> RememberState() override;
  Task<> ForgetState() override;
  Task<> Give() override;

private:
  std::function<void()> _continueGame;
};

// A real diamond: besides itself it wins a free game.
class DiamondReward final : public ConsumableReward {
public:
  using ConsumableReward::ConsumableReward;

  std::string DescriptionKey() const override { return "popup.daily_gift.play_again_for_free"; }
  Task<> RememberState() override;
};

// Wins every other prize still on the desk, and ends the visit.
class JackpotReward final : public BaseThimbleReward {
public:
  JackpotReward(int jackpotMax, float stepDelay, const Ref<ThimblesCup>& cup, std::function<void()> exitGame,
                std::weak_ptr<const ThimblesCups> cups, Ref<ItemConsumableConfig> config);

  Task<> RememberState() override;
  Task<> ForgetState() override;
  Task<> Give() override;

private:
  // Chosen again each time it is read.
  std::vector<Ref<IThimblesReward>> OtherRewards() const;

  int _jackpotMax = 0;
  float _stepDelay = 0;
  std::function<void()> _exitGame;
};

// A cup whose prize was taken before.
class ClaimedReward final : public IThimblesReward {
public:
  Event<>& OnClaimed() override { return _onClaimed; }
  std::string DescriptionKey() const override { return {}; }
  bool Claimed() const override { return true; }
  void SetClaimed(bool) override {}
  Ref<Sprite> Icon() const override { return nullptr; }
  Ref<ItemConsumableConfig> GetItemConsumableConfig() const override { return nullptr; }
  Task<> RememberState() override { return {}; }
  Task<> ForgetState() override { return {}; }
  Task<> Give() override { return {}; }

private:
  Event<> _onClaimed;
};

class ThimblesRewardFactory {
public:
  ThimblesRewardFactory(Ref<ItemConsumableConfig> diamondConfig, Ref<ItemConsumableConfig> jackpotConfig,
                        std::function<void()> continueGame, std::function<void()> exitGame,
                        std::weak_ptr<const ThimblesCups> thimblesCups, Ref<IThimblesConfig> thimblesConfig,
                        float stepDelay);

  Ref<IThimblesReward> Create(const Ref<ItemConsumableConfig>& consumable, const Ref<ThimblesCup>& cup) const;

private:
  Ref<ItemConsumableConfig> _diamondConfig;
  Ref<ItemConsumableConfig> _jackpotConfig;
  std::function<void()> _continueGame;
  std::function<void()> _exitGame;
  std::weak_ptr<const ThimblesCups> _thimblesCups;
  Ref<IThimblesConfig> _thimblesConfig;
  float _stepDelay = 0;
};

}  // namespace Tidewell
