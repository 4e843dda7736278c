#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/stored/stored.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/narrative/quests/i_quests_service.h"

namespace Tidewell {

class IQuest;

// Keeps an item out of use until quests of the location it stands in are closed: its state is not entered before,
// so neither its taps nor the tools dragged onto it reach it.
class RequireQuestsStateDecoratorConfig final : public IDecoratorConfig {
public:
  struct QuestElement {
    std::string _locationUid;
    std::vector<std::string> _questsUids;

    const std::string& LocationUid() const { return _locationUid; }
    const std::vector<std::string>& QuestsUids() const { return _questsUids; }

    STORED_RECORD(_locationUid, _questsUids);
  };

  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override;

  bool CheckAll() const { return _checkAll; }
  bool IgnoreClick() const { return _ignoreClick; }
  bool BlockLens() const { return _blockLens; }
  // (location uid, its quests), in the order of the content.
  std::vector<std::pair<std::string, std::vector<std::string>>> GetQuests() const;

private:
  std::vector<QuestElement> _quests;
  bool _checkAll = false;  // Every listed quest, or only the last that is known.
  bool _ignoreClick = false;
  bool _blockLens = false;  // The quest lens passes over items of this config while they are held.

  STORED(RequireQuestsStateDecoratorConfig, Object, _quests, _checkAll, _ignoreClick, _blockLens);
};

// Tells the player which quest a held item waits for, with a way to that quest.
struct ShowRequireQuestCompletionPopupCommand {
  std::string _requiredQuestUid;

  Task<> Execute(this ShowRequireQuestCompletionPopupCommand self);

  // The quest that the popup leads to: the required one if it runs in the panel, else its nearest such parent, else
  // the first such quest at all. Null when none runs.
  static Ref<IQuest> ChooseQuest(const IQuestsService& quests, const std::string& requiredQuestUid);
};

}  // namespace Tidewell
