/*
 * Lets scripts move quests along, store small texts and publish quest and game events. The actions
 * hold only uids, keys and flags, and pass them to the quests service, a write command or a
 * message. Starting a quest waits for the service to be available, while the subquest actions take
 * it as it is and need it running already. Writes and quest starts are not waited for, so a later
 * step must not count on their result being there.
 */
#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/profile/keyed_data/persistent_data_commands.h"
#include "game/profile/keyed_data/temporary_data_commands.h"

namespace Tidewell {

// Starts a quest that is idle; one in any other state is left alone, so it may run at every load.
class StartQuestAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Start(_questUid).Forget(); }

  // Static, with its own copy of the uid, because the task goes on after OnRun has returned and
  // must not read the action's fields.
  static Task<> Start(std::string questUid) {
    const auto quests = co_await Session::Service::RunAndGet<IQuestsService>();
    // The state is read only once the service is up. An Idle quest is started; for one already
    // under way or finished the task ends with no change.
    if (co_await quests->GetQuestState(questUid) == QuestState::Idle) co_await quests->StartQuest(questUid, false);
  }

  std::string _questUid;

  STORED(StartQuestAction, BaseAction, _questUid);
};

// Starts a subquest directly, with a fixed false where SwitchSubQuestAction passes its
// `_forceStart`.
class StartSubQuestAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    Session::Service::Get<IQuestsService>()->StartSubQuest(_questUid, _subQuestUid, false);
  }

  std::string _questUid;
  std::string _subQuestUid;

  STORED(StartSubQuestAction, BaseAction, _questUid, _subQuestUid);
};

// Stops one subquest of a quest, and then starts another.
class SwitchSubQuestAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    Log::Info("Quest: " + _questUid + "; Switch subquest action: stop - " + _stopSubQuestUid + "; start - " +
                  _startSubQuestUid,
              LogTag::Quests);
    const auto quests = Session::Service::Get<IQuestsService>();
    // The stop comes first, so the old subquest has been told to end before the new one is asked
    // to begin.
    quests->StopSubQuest(_questUid, _stopSubQuestUid, _skipped, _closed);
    // A blank uid turns the switch into a plain stop: with stop "a" and start "" only "a" is
    // touched.
    if (!IsBlank(_startSubQuestUid)) quests->StartSubQuest(_questUid, _startSubQuestUid, _forceStart);
  }

  std::string _questUid;
  std::string _stopSubQuestUid;
  std::string _startSubQuestUid;
  bool _skipped = false;
  bool _closed = false;
  bool _forceStart = false;

  STORED(SwitchSubQuestAction, BaseAction, _questUid, _stopSubQuestUid, _startSubQuestUid, _skipped, _closed,
         _forceStart);
};

// A text that is stored with the player's state, for scripts to read back.
class WritePersistentDataAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    // The value is written as a string, so a number such as 5 is stored as the text "5" and has to
    // be read back as text.
    WritePersistentDataCommand<std::string>(_key, _value).Execute().Forget();
  }

  std::string _key;
  std::string _value;

  STORED(WritePersistentDataAction, BaseAction, _key, _value);
};

// The same, kept only until the game restarts.
class WriteTemporaryDataAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    WriteTemporaryDataCommand<std::string>(_key, _value).Execute().Forget();
  }

  std::string _key;
  std::string _value;

  STORED(WriteTemporaryDataAction, BaseAction, _key, _value);
};

// Reports a step of a tutorial.
class QuestReportAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    // The type goes before the subtype, the reverse of the order in which the fields are declared.
    // Both are strings, so a swap would still compile.
    Message::Other::QuestTutorial::Publish(_type, _subtype, _isHard, _isNew);
  }

  std::string _subtype;
  std::string _type;
  bool _isHard = false;
  bool _isNew = false;

  STORED(QuestReportAction, BaseAction, _subtype, _type, _isHard, _isNew);
};

// Announces a named game event.
class TriggerEventAction final : public BaseAction {
  // Uses the same channel as the scene announcements among the popup actions, so a script that
  // sends their text here reaches the same listeners.
  void OnRun(const Ref<SharedData>&) override { Message::Other::Event::Publish(_message); }

  std::string _message;

  STORED(TriggerEventAction, BaseAction, _message);
};

REGISTER_STORED(StartQuestAction);
REGISTER_STORED(StartSubQuestAction);
REGISTER_STORED(SwitchSubQuestAction);
REGISTER_STORED(WritePersistentDataAction);
REGISTER_STORED(WriteTemporaryDataAction);
REGISTER_STORED(QuestReportAction);
REGISTER_STORED(TriggerEventAction);

}  // namespace Tidewell
