#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"

namespace Tidewell {

// Testers' shortcuts through the quests: all of them go through the quests service and the player's quests model.

// Closes the lesson: every quest of the "default" chain, started or not, and the fields lesson.
class CompleteTutorialCheatCommand {
public:
  Task<> Execute(this CompleteTutorialCheatCommand self);

  static const std::vector<std::string> _closeQuestUids;
  static const std::vector<std::string> _skipQuestUids;
};

// Sets a quest back to never started, and forgets what the state held of it.
class ClearQuestCheatCommand {
public:
  ClearQuestCheatCommand(std::string questUid, bool logNotFound)
      : _questUid(std::move(questUid)), _logNotFound(logNotFound) {}

  Task<> Execute(this ClearQuestCheatCommand self);

private:
  std::string _questUid;
  bool _logNotFound;
};

// Starts a quest from its beginning, whether or not the quests before it are closed.
class StartQuestCheatCommand {
public:
  explicit StartQuestCheatCommand(std::string questUid) : _questUid(std::move(questUid)) {}

  Task<> Execute(this StartQuestCheatCommand self);

private:
  std::string _questUid;
};

class CloseQuestCheatCommand {
public:
  explicit CloseQuestCheatCommand(std::string questUid) : _questUid(std::move(questUid)) {}

  Task<> Execute() const;

private:
  std::string _questUid;
};

// Completes every task of a running quest; its rewards wait to be claimed as usual.
class CompleteQuestCheatCommand {
public:
  explicit CompleteQuestCheatCommand(std::string questUid) : _questUid(std::move(questUid)) {}

  Task<> Execute() const;

private:
  std::string _questUid;
};

}  // namespace Tidewell
