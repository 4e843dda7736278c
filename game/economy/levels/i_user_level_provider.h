#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/bind.h"
#include "game/core/providers/i_provider.h"
#include "game/economy/levels/level_config.h"

namespace Tidewell {

// The player's level and experience.
class ILevelProvider : public virtual Object {
public:
  // Before any level-up that was still due at the start.
  virtual int StartGameLevelCount() const = 0;
  virtual int LevelCount() const = 0;
  virtual int LevelCap() const = 0;
  // Inside the current level.
  virtual int ExperienceCount() const = 0;
  virtual int LevelUpExperienceQuantity() const = 0;
  virtual int TotalExperience() const = 0;
  // Rewards are multiplied by it, and prices in diamonds divided.
  virtual float InflationCoefficient() const = 0;
  virtual float DropCoefficient() const = 0;
  virtual LevelUnlocks UnlockedItems() const = 0;
  // What the next level will unlock; at the cap, what this one did.
  virtual LevelUnlocks LevelUpUnlockingItems() const = 0;
  virtual Task<int> GetLevelUpExperienceQuantity(int level) = 0;
  virtual std::vector<ExperienceThreshold> GetExperienceThresholds() const = 0;
};

// Also pays the rewards of levels, through their popups: `Session::Provider::Get<IUserLevelProvider>()`.
class IUserLevelProvider : public LogicProviderInterface<IUserLevelProvider>, public virtual ILevelProvider {
public:
  // A level-up is under way, or one of its popups waits or shows.
  virtual bool IsPopupDelayed() const = 0;
  // The level's popups wait for what the player works in (a popup over a veil, a bubble, a sweep of a tool), for as
  // long as he likes.
  virtual bool IsPopupHeldByPlayer() const = 0;
  // Whether a reward earned now gets its popup. One that does not is paid when the town is next entered.
  virtual bool GiveOutRewards() const = 0;
  virtual bool ShowRewardPopups() const = 0;
  virtual void SetShowRewardPopups(bool shows) = 0;
  // Starts the next level with no experience. Not for a player at the cap.
  virtual Task<> IncreaseLevel() = 0;
  // For a level that has been reached. Ends when the popup is queued.
  virtual Task<> ShowLevelUpPopup(int level, Action onHide) = 0;
  // The levels of an earlier session whose popup never came into sight, once: the town shows them as it is entered.
  virtual std::vector<int> TakeLevelsUnseenAtStart() = 0;
  // What the popups that wait or show will pay from the record when collected, by consumable uid.
  virtual std::map<std::string, int> RewardsHeldByPopups() const = 0;
};

// The level of whichever level provider runs, asked each time and never kept, for it belongs to the location on
// screen; 0 while none runs.
int CurrentUserLevel();

// A popup is being made, stands, or waits its turn, as a level's does in its own queue: what comes by itself and
// would move the map (a camera's flight to something new) waits for it, so as not to happen unseen beneath it.
bool IsPopupOpenOrDue();

// At the top level experience leads to no further level: what pays it promises none and flies none to the bar, though
// the count still takes it.
bool ExperienceLeadsNowhere();
// Whether a reward of this consumable is worth showing to the player: everything but experience at the top level.
bool RewardWorthShowing(const std::string& consumableUid);

// A popup shows, or a level-up's popups are on their way: what stands where a popup has its title, or would slide out
// beneath one, waits until this is false.
bool IsPopupShownOrDue();

}  // namespace Tidewell
