#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/stored/stored.h"
#include "game/location_items/decorators/state_decorator.h"

namespace Tidewell {

class IAction;
class IStateDecoratorCreatorConfig;

// Holds an item back during the first lesson: it works while its unblocking quest runs, and lets go for good when
// the undecorating quest is done or the player reaches the level.
class HardTutorialDecoratorConfig final : public IDecoratorConfig {
public:
  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override;

  const std::vector<Ref<IAction>>& ViewClickActions() const { return _viewClickActions; }
  const Ref<IStateDecoratorCreatorConfig>& BlockingDecorator() const { return _blockingDecorator; }
  const std::string& UndecoratingQuestUid() const { return _undecoratingQuestUid; }
  const std::string& UnblockingQuestUid() const { return _unblockingQuestUid; }
  int UndecoratingLevel() const { return _undecoratingLevel; }

private:
  std::vector<Ref<IAction>> _viewClickActions;
  Ref<IStateDecoratorCreatorConfig> _blockingDecorator;
  std::string _undecoratingQuestUid;
  std::string _unblockingQuestUid;
  int _undecoratingLevel = 10;

  STORED(HardTutorialDecoratorConfig, Object, _viewClickActions, _blockingDecorator, _undecoratingQuestUid,
         _unblockingQuestUid, _undecoratingLevel);
};

// The same for the fields of the lesson: empty fields work while the player sows, none while the wheat grows, the
// ripe ones while the player cuts; after each sowing or cut the next such field is chosen for the player.
class FieldHardTutorialDecoratorConfig final : public IDecoratorConfig {
public:
  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override;

  const std::vector<Ref<IAction>>& ViewClickActions() const { return _viewClickActions; }
  const std::string& UnblockingAllQuestUid() const { return _unblockingAllQuestUid; }
  const std::string& UnblockingCollectingQuestUid() const { return _unblockingCollectingQuestUid; }
  const std::string& UnblockingSeedingQuestUid() const { return _unblockingSeedingQuestUid; }
  int UndecoratingLevel() const { return _undecoratingLevel; }

private:
  std::vector<Ref<IAction>> _viewClickActions;
  std::string _unblockingAllQuestUid;
  std::string _unblockingCollectingQuestUid;
  std::string _unblockingSeedingQuestUid;
  int _undecoratingLevel = 10;

  STORED(FieldHardTutorialDecoratorConfig, Object, _viewClickActions, _unblockingAllQuestUid,
         _unblockingCollectingQuestUid, _unblockingSeedingQuestUid, _undecoratingLevel);
};

}  // namespace Tidewell
