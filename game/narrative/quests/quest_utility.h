#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/events/bind.h"
#include "base/math/vector.h"
#include "base/time/time_span.h"
#include "game/narrative/quests/i_quests_service.h"

namespace Tidewell {

class BaseAttachment;
class BaseConfig;
class ICompendiumQuest;
class ICompendiumReward;
class BaseLocationItemConfig;
class IItemAttachment;
class ILocationItem;
class Image;
class IQuestDescription;
class Sprite;

// Around quests: task icons, the count text, the lens of a task, and the active quests.
struct QuestUtility {
  // Through the config's IQuestDescriptionIconProvider; another config is logged.
  static void LoadIcon(const Ref<Image>& targetImage, const Ref<BaseConfig>& iconConfig, bool overrideSprite);
  static Ref<Sprite> GetIcon(const Ref<Object>& attachment);
  // "7/10"; the count never shows above the target.
  static std::string GetCountText(int64_t count, int64_t minCount);

  // Shows the player where the task can be done: an item on the map, the shop, a point of the map, or whatever the
  // task's content does. `hidePopup` is called once something is shown.
  static void OnLensButtonClick(const Ref<IQuestDescription>& questDescription, Action hidePopup,
                                const std::string& alias, TimeSpan pointerDuration, bool hidePopupOnCantFindLens);
  static bool IsItemCanFindOnMap(const Ref<IQuestDescription>& questDescription);
  static void TryRunCantFindLensAction(const Ref<IQuestDescription>& questDescription, Action hidePopup);
  // The item that the lens would show, or null.
  static Ref<ILocationItem> TryGetLocationItem(const Ref<IQuestDescription>& questDescription);
  static Ref<ILocationItem> TryGetLocationItemFromItemConfigs(const Ref<IQuestDescription>& questDescription,
                                                              const std::vector<Ref<ILocationItem>>& locationItems,
                                                              Vector2 axialFocusPosition);
  // In the town: the locked region whose unlocking would bring one of these items.
  static Ref<ILocationItem> FindItemInLockedRegions(const std::vector<Ref<BaseLocationItemConfig>>& configs);
  static bool CheckAvailableLens(const Ref<BaseLocationItemConfig>& locationItemConfig);

  // The rewards of a compendium that its points have earned and the player has not claimed, and what they hold.
  static Task<std::vector<Ref<ICompendiumReward>>> GetUnclaimedRewards(Ref<ICompendiumQuest> compendiumQuest);
  static Task<std::vector<Ref<BaseAttachment>>> GetUnclaimedAttachments(Ref<ICompendiumQuest> compendiumQuest);

  // Null when there is no such active quest, or no quest service.
  static Ref<IQuest> GetActiveQuest(const std::string& uid);
  static std::vector<Ref<IQuest>> GetActiveQuests();
  // Whether the quests of the place the player is on have been read in, as the lesson's holds wait for.
  static bool AreLocationQuestsReady();
  // Whether some quest that passes is listed by no open quest popup.
  static bool CanShowQuestPopup(const QuestPredicate& predicate);
};

}  // namespace Tidewell
