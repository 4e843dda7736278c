#pragma once

#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/quests/quest_description.h"

namespace Tidewell {

// A counting condition that can also be a task of an island's quest book: its points, and what the book last found
// of it on the map. Its latch is the condition's own state.
class CompendiumTaskCondition : public BaseCondition, public virtual ICompendiumQuestDescription {
public:
  int CompendiumPoints() const override { return _compendiumPoints; }
  Task<bool> CheckImmediate() override { co_return IsCompleted(); }
  bool CompletedOnLastMap() const override { return _completedOnLastMap; }
  void SetCompletedOnLastMap(bool completed) override { _completedOnLastMap = completed; }
  bool CanFindOnMap() const override { return _canFindOnMap; }
  void SetCanFindOnMap(bool canFind) override { _canFindOnMap = canFind; }

private:
  int _compendiumPoints = 0;
  bool _completedOnLastMap = false;
  bool _canFindOnMap = false;

  STORED(CompendiumTaskCondition, BaseCondition, _compendiumPoints);
};

}  // namespace Tidewell
