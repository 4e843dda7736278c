/*
 * Lets a tester complete, clear, start and close quests. A cheat's Use either runs a command
 * directly or shows a popup, whose buttons build a command from the chosen or typed uid. The
 * commands go to the quests service for live quests, and clearing also removes the stored entry
 * through the quests model. Starting is built on clearing, so it has to wait until that entry is
 * gone.
 */
#include <algorithm>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/dropdown.h"
#include "engine/canvas/controls/input_field.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_cheat_commands.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/cheats/cheats.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// Closed by uid alone, without loading a config to look at its chains.
const std::vector<std::string> CompleteTutorialCheatCommand::_closeQuestUids = {"quest:quest_SessionOne_02_fields"};
// Left as they are, even if they belong to the "default" chain. A uid on both lists would be
// closed, since the other list is tested first.
const std::vector<std::string> CompleteTutorialCheatCommand::_skipQuestUids = {"quest:location_1_open_tutorial",
                                                                               "mask_tutorial_mask_receive_p1",
                                                                               "mask_tutorial_app_open_p1",
                                                                               "mask_tutorial_p1_remove",
                                                                               "mask_tutorial_p2",
                                                                               "mask_tutorial_p2_remove"};

namespace {

bool ListHas(const std::vector<std::string>& list, const std::string& value) {
  return std::ranges::find(list, value) != list.end();
}

Ref<IQuestsService> QuestsService() { return Session::Service::Get<IQuestsService>(); }

}  // namespace

// The command is taken by value, as in the other coroutines here: callers run it on a temporary
// and forget the task, so the coroutine needs its own copy to outlive that temporary.
Task<> CompleteTutorialCheatCommand::Execute(this CompleteTutorialCheatCommand) {
  const auto service = QuestsService();
  std::vector<std::string> toClose;
  // One config at a time; a config that fails to load ends the command before anything is closed.
  for (const auto& reference : service->QuestConfigReferenceInfos()) {
    const std::string& uid = reference->QuestUid();
    if (ListHas(_closeQuestUids, uid)) {
      toClose.push_back(uid);
      continue;
    }
    if (ListHas(_skipQuestUids, uid)) continue;
    const auto config = co_await Load<IQuestConfig>(reference->QuestConfigReference());
    if (config && ListHas(config->QuestChainUids(), "default")) toClose.push_back(uid);
  }
  // Closing waits until the whole list is known, so the loop above sees the quests as they were
  // before the command.
  for (const std::string& uid : toClose) service->ForceCloseQuest(uid);
}

// Looks among the live quests only. If there is none of that uid it stops before touching the
// model, with an error if the caller asked for one.
Task<> ClearQuestCheatCommand::Execute(this ClearQuestCheatCommand self) {
  const auto service = QuestsService();
  const auto quests = service->Quests();
  const auto found =
      std::ranges::find_if(quests, [&](const Ref<IQuest>& quest) { return quest->Uid() == self._questUid; });
  if (found == quests.end()) {
    if (self._logNotFound) Log::Error("Couldn't find quest with such uid: " + self._questUid);
    co_return;
  }
  // Keeps a Ref of its own, which the lambda below copies, because the quest is still needed for
  // the removal after the service has cleared it.
  const Ref<IQuest> quest = *found;
  service->ForceClearQuest(self._questUid);
  co_await UpdateModelCommand<IQuestsModel>([quest](const Ref<IQuestsModel>& model) {
    model->RemoveQuest(*quest);
  }).Execute();
}

// Having nothing to clear is normal for a quest that was never made, hence false for the log. The
// clearing is awaited so that StartQuest does not meet the old stored entry; true then waives the
// required quests.
Task<> StartQuestCheatCommand::Execute(this StartQuestCheatCommand self) {
  co_await ClearQuestCheatCommand(self._questUid, false).Execute();
  co_await QuestsService()->StartQuest(self._questUid, true);
}

// Not a coroutine: the work is done by the time it returns an empty task, so it can use the
// members of a temporary command directly.
Task<> CloseQuestCheatCommand::Execute() const {
  QuestsService()->ForceCloseQuest(_questUid);
  return {};
}

// Also finished on return, like closing.
Task<> CompleteQuestCheatCommand::Execute() const {
  QuestsService()->ForceCompleteQuest(_questUid);
  return {};
}

class CompleteQuestCheatPopupModel final : public BaseUiElementModel {
public:
  // May be left unset; the popup then shows an empty list.
  std::function<std::vector<std::string>()> GetActiveQuestUids;
};

// Carries no data, because the popup takes the uid from its own input field.
class ChangeQuestActivePopupModel final : public BaseUiElementModel {};

class CompleteTutorialCheat final : public BaseCheat {
  void Use() override { CompleteTutorialCheatCommand().Execute().Forget(); }

  STORED(CompleteTutorialCheat, BaseCheat);
};

// The uid comes from the stored settings of the cheat, not from the tester. A uid with no live
// quest is logged, unlike when clearing is the first half of a start.
class ClearQuestCheat final : public BaseCheat {
  void Use() override { ClearQuestCheatCommand(_questUid, true).Execute().Forget(); }

  std::string _questUid;

  STORED(ClearQuestCheat, BaseCheat, _questUid);
};

// Offers the running quests, as they stand when the popup shows.
class CompleteQuestCheat final : public BaseCheat {
  void Use() override {
    const auto model = New<CompleteQuestCheatPopupModel>();
    // Captures nothing and asks the service afresh on each call, so the list is not fixed at the
    // moment of Use.
    model->GetActiveQuestUids = [] {
      std::vector<std::string> uids;
      for (const auto& quest : QuestsService()->Quests())
        if (quest->CurrentState() == QuestState::Started) uids.push_back(quest->Uid());
      return uids;
    };
    ShowElementCommand(model, true).Execute().Forget();
  }

  STORED(CompleteQuestCheat, BaseCheat);
};

class ChangeQuestActiveCheat final : public BaseCheat {
  void Use() override { ShowElementCommand(New<ChangeQuestActivePopupModel>(), true).Execute().Forget(); }

  STORED(ChangeQuestActiveCheat, BaseCheat);
};

class CompleteQuestCheatPopup final : public BaseUiElement<CompleteQuestCheatPopupModel> {
  void OnShow() override {
    // Filled on each show, so quests that were started or ended since the last time are taken into
    // account.
    _questUidsDropdown->SetOptions(Model()->GetActiveQuestUids ? Model()->GetActiveQuestUids()
                                                               : std::vector<std::string>{});
    EngineEvents() += _completeQuestButton->OnClick.Subscribe(this, &CompleteQuestCheatPopup::ApplyQuestComplete);
  }

  // Takes the uid from the options on display instead of asking the model again, as a fresh list
  // could have shifted and the index would point at another quest.
  void ApplyQuestComplete() {
    const auto& options = _questUidsDropdown->Options();
    // The cast turns a negative value into a very large index, so the one comparison below covers
    // both ends. With no running quests, index 0 is not below size 0: nothing is completed and the
    // popup just hides.
    const size_t index = static_cast<size_t>(_questUidsDropdown->Value());
    if (index < options.size()) CompleteQuestCheatCommand(options[index]).Execute().Forget();
    Hide();
  }

  Ref<Dropdown> _questUidsDropdown;
  Ref<Button> _completeQuestButton;

  STORED(CompleteQuestCheatPopup, BaseUiElement, _questUidsDropdown, _completeQuestButton);
};

// Starts or closes the quest of a typed uid, taken as it is typed.
class ChangeQuestActivePopup final : public BaseUiElement<ChangeQuestActivePopupModel> {
  void OnShow() override {
    EngineEvents() += _startQuestButton->OnClick.Subscribe(this, &ChangeQuestActivePopup::ApplyQuestStart);
    EngineEvents() += _closeQuestButton->OnClick.Subscribe(this, &ChangeQuestActivePopup::ApplyQuestClose);
  }

  // The text is read into the command before Hide, and the popup does not wait for the start to
  // finish.
  void ApplyQuestStart() {
    StartQuestCheatCommand(_questUidInputField->Text()).Execute().Forget();
    Hide();
  }

  void ApplyQuestClose() {
    CloseQuestCheatCommand(_questUidInputField->Text()).Execute().Forget();
    Hide();
  }

  Ref<InputField> _questUidInputField;
  Ref<Button> _startQuestButton;
  Ref<Button> _closeQuestButton;

  STORED(ChangeQuestActivePopup, BaseUiElement, _questUidInputField, _startQuestButton, _closeQuestButton);
};

// Only the cheats and popups, which have STORED fields lists, are registered. The two models are
// made in code with New and need no entry.
REGISTER_STORED(CompleteTutorialCheat);
REGISTER_STORED(ClearQuestCheat);
REGISTER_STORED(CompleteQuestCheat);
REGISTER_STORED(ChangeQuestActiveCheat);
REGISTER_STORED(CompleteQuestCheatPopup);
REGISTER_STORED(ChangeQuestActivePopup);

}  // namespace Tidewell
