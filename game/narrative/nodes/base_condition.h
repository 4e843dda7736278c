#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"
#include "game/core/documents/serializable.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/item_template.h"
#include "game/narrative/nodes/quest_task.h"

namespace Tidewell {

struct CheckResult {
  bool Result = false;
  bool Changes = false;  // Whether the check changed progress that ought to be saved.

  bool operator==(const CheckResult&) const = default;
};

// Answers whether a state holds.
class ICondition : public virtual INode {
public:
  virtual bool Negative() const = 0;
  // The keys under which its latches and its progress are saved.
  virtual const std::string& SerializeId() const = 0;
  virtual std::string SerializeUid() const = 0;
  // A passive check latches nothing, and runs the first-complete actions only when it is told to.
  virtual Task<CheckResult> Check(bool passive, std::optional<bool> runCompleteActions = std::nullopt,
                                  CancellationToken token = {}) = 0;
};

// A condition that can report a count to one that sums.
class ICountProvidingCondition : public virtual Object {
public:
  virtual uint32_t Count() const = 0;
};

class BaseCondition : public Node, public virtual ICondition, public virtual ISerializable, public virtual IQuestTask {
public:
  bool Negative() const final { return _negative; }
  const std::string& SerializeId() const final { return _serializeId; }
  std::string SerializeUid() const override { return _serializeUid; }
  virtual void SetSerializeUid(std::string uid) { _serializeUid = std::move(uid); }
  int SkipPrice() const final { return _skipPrice; }
  const Actions& FirstCompleteActions() const { return _firstCompleteActions; }
  const std::vector<ItemTemplate>& LensTemplates() const { return _lensTemplates; }
  ItemUidStates LensTemplateItemUidStates() const override;

  Task<CheckResult> Check(bool passive, std::optional<bool> runCompleteActions = std::nullopt,
                          CancellationToken token = {}) final;
  // The result of a passive check.
  Task<bool> CheckCompleted();
  // For display, as a task: a passive check.
  Task<bool> Completed() override { return CheckCompleted(); }
  bool IsCompleted() const { return _completed; }
  bool IsSkipped() const { return _skipped; }
  void Skip() final { _skipped = true; }

  // A condition that keeps progress calls these, then adds a member named by its SerializeUid.
  bool TrySerialize(Json& output) const override;
  bool TryDeserialize(const Json& input) override;
  std::vector<AssetUid> GetAssets() const override;

protected:
  // The condition's own test. One that fails counts as false.
  virtual Task<CheckResult> OnCheck(bool passive) = 0;
  // Whether the test, when it waits, always answers within a frame and never fails, and answers (false, false) once
  // released: then a check awaits it as it stands, without a wait of its own that the caller's token could end early,
  // and hands it on as it is where nothing is left to do with the answer.
  virtual bool AnswersWithinFrame() const { return false; }
  // An override calls this too.
  void OnRelease() override;

private:
  std::optional<Task<CheckResult>> StartOwn(bool passive);
  Task<CheckResult> CheckOn(std::optional<Task<CheckResult>> own, CancellationToken guard, bool passive,
                            std::optional<bool> runCompleteActions);
  void Complete(bool latches, bool runsActions);
  std::string EntryKey() const { return _serializeId.empty() ? "null" : _serializeId; }

  bool _negative = false;
  Ref<ICondition> _andCondition;
  Ref<ICondition> _orCondition;
  bool _saveComplete = false;
  int _skipPrice = 0;
  std::vector<ItemTemplate> _lensTemplates;
  bool _checkInFriendsTown = false;
  std::string _serializeId;
  Actions _firstCompleteActions;

  std::string _serializeUid;
  bool _completed = false;
  bool _skipped = false;
  bool _firstCompleteActionsHasRun = false;

  STORED(BaseCondition, Node, _negative, _andCondition, _orCondition, _saveComplete, _skipPrice, _lensTemplates,
         _checkInFriendsTown, _serializeId, _firstCompleteActions);
};

using Conditions = std::vector<Ref<ICondition>>;

// The flag `key` of a stored entry; false when it is missing or of another kind.
bool ReadStoredFlag(const Json& entry, std::string_view key);

// A check that has already answered. The four answers are made once and shared: most checks answer at once, and every
// raise of a quest asks several.
Task<CheckResult> Answered(CheckResult outcome);

}  // namespace Tidewell
