/*
 * Keeps the player's level and experience in step with the consumables that store them. Consumable
 * updates either bring in an experience gain, which may start level-ups, or a level set from
 * elsewhere, which FollowLevel loads. Two flags keep these paths from overlapping, since both wait
 * for configs to load. The current and next configs are held ready, so that the change of level
 * itself needs no wait.
 */
#include "game/economy/levels/level_module.h"

#include <algorithm>
#include <utility>

#include "base/async/scope_guard.h"
#include "engine/loop/waits.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

LevelModule::LevelModule(std::vector<AssetReference> levelConfigReferences,
                         Ref<IConsumableConfig> levelConsumableConfig,
                         Ref<IConsumableConfig> experienceConsumableConfig, std::string releaseTrigger)
    : _levelConfigReferences(std::move(levelConfigReferences)),
      _levelConsumableConfig(std::move(levelConsumableConfig)),
      _experienceConsumableConfig(std::move(experienceConsumableConfig)),
      _releaseTrigger(std::move(releaseTrigger)) {}

std::vector<ExperienceThreshold> LevelModule::GetExperienceThresholds() const {
  const auto& rewards = _currentLevelConfig->ExperienceThresholdRewardContainers();
  // One part more than there are rewards keeps the last threshold below the level's end: 100
  // experience with 3 rewards gives 25, 50 and 75. The division rounds down, so 2 rewards give 33
  // and 66.
  const int step = LevelUpExperienceQuantity() / (static_cast<int>(rewards.size()) + 1);
  std::vector<int> requirements;
  for (size_t index = 1; index <= rewards.size(); ++index) requirements.push_back(step * static_cast<int>(index));
  std::vector<ExperienceThreshold> thresholds;
  for (size_t index = 0; index < rewards.size(); ++index)
    thresholds.emplace_back(requirements[index], rewards[index], *this, requirements);
  return thresholds;
}

Task<Ref<LevelConfig>> LevelModule::LoadLevel(int level) const {
  // Levels count from 1 and the references from 0; a level outside the list makes `at` throw.
  return Load<LevelConfig>(_levelConfigReferences.at(level - 1), _releaseTrigger);
}

Task<> LevelModule::OnInitialize() {
  // A stored count of 0 is taken as level 1.
  _currentLevelConfig =
      co_await LoadLevel(std::max(1, ConsumableUtility::GetConsumableCount(_levelConsumableConfig->Uid())));
  // At the cap the next config is that of the current level.
  _nextLevelConfig = co_await LoadLevel(std::min(LevelCount() + 1, LevelCap()));
  _experienceCount = ConsumableUtility::GetConsumableCount(_experienceConsumableConfig->Uid());
  // Subscribed last, so that no update arrives before the configs and the count are set.
  _updates = Message::Other::UpdateConsumables::Subscribe(this, &LevelModule::OnUpdateConsumables);
}

void LevelModule::OnUpdateConsumables(const Message::Other::UpdateConsumables& update) {
  // The module's own writes name the level it is in, and so start nothing.
  for (const auto& change : update.Consumables)
    if (change.Config->Uid() == _levelConsumableConfig->Uid() && !_processingLevelUp && !_followingLevel &&
        std::clamp(change.CurrentCount, 1, LevelCap()) != LevelCount())
      FollowLevel(std::clamp(change.CurrentCount, 1, LevelCap())).Forget();

  for (const auto& change : update.Consumables) {
    // Only a gain passes: a count that fell or stayed the same neither changes the experience held
    // here nor starts a level-up.
    if (change.Config->Uid() != _experienceConsumableConfig->Uid() || change.CurrentCount <= change.PreviousCount)
      continue;
    _experienceCount = change.CurrentCount;
    if (_followingLevel) continue;  // Taken with the new level, as at the start.
    ExperienceGottenEvent.Invoke();
    CheckLevelingUp().Forget();
  }
}

Task<> LevelModule::FollowLevel(int level) {
  {
    // The inner block lowers this flag before CheckLevelingUp runs, which would otherwise return
    // at once.
    _followingLevel = true;
    const ScopeGuard done([this] { _followingLevel = false; });
    const Ref<LevelConfig> current = co_await LoadLevel(level);
    const Ref<LevelConfig> next = co_await LoadLevel(std::min(level + 1, LevelCap()));
    // The subscription may have ended during the loads; then the state is left as it was.
    if (!_updates) co_return;
    _currentLevelConfig = current;
    _nextLevelConfig = next;
    _experienceCount = ConsumableUtility::GetConsumableCount(_experienceConsumableConfig->Uid());
  }
  LevelSetEvent.Invoke();
  co_await CheckLevelingUp();
}

Task<> LevelModule::CheckLevelingUp() {
  if (_processingLevelUp || _followingLevel) co_return;
  // One gain can cross several levels: with 250 experience and levels that ask for 100 and 120,
  // two are passed and 30 remains.
  while (_updates && _experienceCount >= LevelUpExperienceQuantity() && LevelCount() < LevelCap())
    co_await EnterNextLevel(Leftover::Carry);
}

Task<> LevelModule::LevelUp() {
  while (_processingLevelUp || _followingLevel) co_await NextFrame();
  if (LevelCount() >= LevelCap()) throw Error("There is no level above the cap.");
  co_await EnterNextLevel(Leftover::Drop);
  // Gains that came while the handlers of LeveledUpEvent ran were turned away by the flag, and are
  // looked at here.
  co_await CheckLevelingUp();
}

Task<> LevelModule::EnterNextLevel(Leftover leftover) {
  _processingLevelUp = true;
  const ScopeGuard done([this] { _processingLevelUp = false; });
  // Two ahead, because the config already held as next is about to become the current one.
  const Ref<LevelConfig> following = co_await LoadLevel(std::min(LevelCount() + 2, LevelCap()));
  if (!_updates) co_return;

  // Nothing waits from here until the save: a gain in between would bring the old level's total back.
  const bool carries = leftover == Leftover::Carry && !_nextLevelConfig->ResetExperienceOnLevelUp();
  // Worked out before the exchange, while the level being left still gives the quantity to
  // subtract.
  _experienceCount = carries ? _experienceCount - LevelUpExperienceQuantity() : 0;
  // The inner exchange runs first. Going from level 4 to 5, it stores 6 as next and hands over 5,
  // which the outer one makes current while handing back 4.
  const Ref<LevelConfig> left = std::exchange(_currentLevelConfig, std::exchange(_nextLevelConfig, following));
  SaveLevelState();

  // Awaited with the flag still raised, so no further level begins until the handler is done with
  // this one.
  if (LeveledUpEvent) co_await LeveledUpEvent(left);
}

void LevelModule::SaveLevelState() const {
  SetConsumablesCommand save;
  // Both counts are written as totals in one command, so the level and its experience change
  // together.
  save.Consumables = {{_levelConsumableConfig, LevelCount()}, {_experienceConsumableConfig, _experienceCount}};
  save.SourceActionName = "cheat";
  save.Execute().Forget();
}

}  // namespace Tidewell
