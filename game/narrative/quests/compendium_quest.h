#pragma once

#include "game/narrative/nodes/node.h"
#include "game/narrative/quests/quest.h"
#include "game/narrative/quests/sub_quest.h"

namespace Tidewell {

class BaseAttachment;

// One rung of a compendium's ladder: it opens once the earned points reach its threshold, and is claimed once.
class CompendiumReward final : public Node, public virtual ICompendiumReward {
public:
  int CompendiumPoints() const override { return _compendiumPoints; }
  std::vector<Ref<BaseAttachment>> Attachments() const override { return _attachments; }
  bool Claimed() const override { return _claimed; }
  void SetClaimed(bool claimed) override { _claimed = claimed; }

private:
  bool _claimed = false;
  int _compendiumPoints = 0;
  std::vector<Ref<BaseAttachment>> _attachments;

  STORED(CompendiumReward, Node, _claimed, _compendiumPoints, _attachments);
};

// The quest book of an event location: each task earns points, and the points open the rewards of its ladder. The
// claims and the tasks done on an earlier map are stored with the quest.
class CompendiumQuest final : public Quest, public virtual ICompendiumQuest {
public:
  static constexpr char CLAIMED_KEY[] = "claimed";
  static constexpr char CONDITION_COMPLETED_ON_LAST_MAP[] = "condition_completed_on_last_map";

  // Every task of every subquest, in order.
  std::vector<Ref<ICompendiumQuestDescription>> Conditions() const;

  std::vector<Ref<ICompendiumReward>> CompendiumRewards() const override;
  std::vector<Ref<ICompendiumQuestDescription>> CompendiumConditions() const override { return Conditions(); }
  Task<int> EarnedPoints() override { return GetEarnedPoints(); }

  // The points of the tasks that count as done now.
  Task<int> GetEarnedPoints();
  // Before a map of its location closes: marks the tasks done now as done on that map, and stores the quest when
  // that changed anything.
  void TrySaveCompleteYetConditions();

  // Every task of the book earns its points: one of another kind would be missing from its list and its sum.
  std::vector<std::string> Validate() const;

protected:
  bool OnTrySerialize(Json& output) const override;
  bool OnTryDeserialize(const Json& input) override;

private:
  Task<> SaveCompleteYetConditions();

  std::vector<Ref<CompendiumReward>> _compendiumRewards;

  STORED(CompendiumQuest, Quest, _compendiumRewards);
};

// Marks the subquests of a compendium.
class CompendiumSubQuest final : public SubQuest, public virtual ICompendiumSubQuest {
  STORED(CompendiumSubQuest, SubQuest);
};

}  // namespace Tidewell
