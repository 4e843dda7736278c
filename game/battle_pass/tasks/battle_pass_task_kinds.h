#pragma once

#include "game/battle_pass/tasks/i_battle_pass_task.h"

namespace Tidewell {

// The order of the static tasks in the tasks popup: waiting first, never begun last, then by start.
class BattlePassTasksComparer {
public:
  static const BattlePassTasksComparer& Instance();

  // Negative when a comes first.
  int64_t Compare(const IBattlePassTask& a, const IBattlePassTask& b) const;
  bool operator()(const Ref<IBattlePassTask>& a, const Ref<IBattlePassTask>& b) const { return Compare(*a, *b) < 0; }

  static int Priority(const std::string& state);
};

}  // namespace Tidewell
