#pragma once

#include <string>

#include "base/object/enum.h"

namespace Tidewell {

// The values are flags, so that a set of states fits one number; none is 0.
enum class QuestState { Idle = 1, Started = 2, Completed = 4, Closed = 8, Skipped = 16 };
ENUM_NAMES(QuestState, Idle, Started, Completed, Closed, Skipped);

enum class SubQuestState { Idle = 1, Started = 2, Completed = 4, Skipped = 8 };
ENUM_NAMES(SubQuestState, Idle, Started, Completed, Skipped);

// The texts under which states are stored. A text that names no state reads as Idle, and is logged.
struct QuestStateConverter {
  static std::string ToString(QuestState state);
  static QuestState ToEnum(const std::string& text);
};

struct SubQuestStateConverter {
  static std::string ToString(SubQuestState state);
  static SubQuestState ToEnum(const std::string& text);
};

struct QuestStateExtensions {
  // Completed, closed or skipped.
  static bool IsCompleted(QuestState state) {
    return state == QuestState::Completed || state == QuestState::Closed || state == QuestState::Skipped;
  }
  // Closed or skipped: nothing more will happen to it.
  static bool IsClosed(QuestState state) { return state == QuestState::Closed || state == QuestState::Skipped; }
};

}  // namespace Tidewell
