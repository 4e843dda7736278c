#pragma once

#include <functional>

#include "base/events/event.h"
#include "base/stored/asset_reference.h"
#include "game/core/providers/logic_module.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/levels/level_config.h"

namespace Tidewell {

class IConsumableConfig;

// Follows the experience consumable, and raises the level whenever there is enough of it. A level that is granted
// from outside, such as a new player's starting level, is taken on as though it had been read at the start.
class LevelModule final : public BaseLogicModule {
public:
  LevelModule(std::vector<AssetReference> levelConfigReferences, Ref<IConsumableConfig> levelConsumableConfig,
              Ref<IConsumableConfig> experienceConsumableConfig, std::string releaseTrigger);

  const Ref<LevelConfig>& CurrentLevel() const { return _currentLevelConfig; }
  // The current one again at the cap.
  const Ref<LevelConfig>& NextLevel() const { return _nextLevelConfig; }
  int LevelCount() const { return _currentLevelConfig->Count(); }
  int LevelCap() const { return static_cast<int>(_levelConfigReferences.size()); }
  int ExperienceCount() const { return _experienceCount; }
  int LevelUpExperienceQuantity() const { return _currentLevelConfig->LevelUpExperience(); }
  bool IsProcessingLevelUp() const { return _processingLevelUp || _followingLevel; }
  // They cut the level into equal steps, of which the last ends in the level-up.
  std::vector<ExperienceThreshold> GetExperienceThresholds() const;
  Task<Ref<LevelConfig>> LoadLevel(int level) const;

  // Runs the level-ups that are due. While one runs this ends at once, for the test is made again after each.
  Task<> CheckLevelingUp();
  // One level-up, due or not, into a level with no experience.
  Task<> LevelUp();

  Event<> ExperienceGottenEvent;
  // After a level granted from outside has been taken on, with the experience read again.
  Event<> LevelSetEvent;
  // With the level that was left. The level-up waits for it.
  std::function<Task<>(Ref<LevelConfig>)> LeveledUpEvent;

private:
  enum class Leftover { Carry, Drop };

  Task<> OnInitialize() override;
  void OnRelease() override { _updates.Reset(); }
  void OnUpdateConsumables(const Message::Other::UpdateConsumables& update);
  Task<> EnterNextLevel(Leftover leftover);
  Task<> FollowLevel(int level);
  void SaveLevelState() const;

  std::vector<AssetReference> _levelConfigReferences;
  Ref<IConsumableConfig> _levelConsumableConfig;
  Ref<IConsumableConfig> _experienceConsumableConfig;
  std::string _releaseTrigger;
  Ref<LevelConfig> _currentLevelConfig;
  Ref<LevelConfig> _nextLevelConfig;
  Subscription _updates;
  int _experienceCount = 0;
  bool _processingLevelUp = false;
  bool _followingLevel = false;
};

}  // namespace Tidewell
