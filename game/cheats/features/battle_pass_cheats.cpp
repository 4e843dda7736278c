/*
 * Buttons for the battle pass, and for the decoration event, gift boat and gift balloon that are
 * tested beside it. The battle pass cheats that need a season look it up through ActiveBattlePass
 * at the moment of the press and do nothing, or log a line, when none is running. The score popup
 * instead takes the season once, at creation, and holds it until it is destroyed. Boat and balloon
 * cheats only publish a message and leave the rest to whoever listens. Commands are mostly started
 * and forgotten, so a press returns before the work has ended.
 */
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "game/battle_pass/commands/battle_pass_premium_commands.h"
#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/commands/battle_pass_season_end_commands.h"
#include "game/battle_pass/hud/battle_pass_hud.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/ui/battle_pass_offer_ui.h"
#include "game/cheats/features/battle_pass_cheat_commands.h"
#include "game/cheats/state/consumable_cheat_commands.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/session/session_info_container.h"
#include "game/core/tasks/task_utility.h"
#include "game/cups/daily_boat_messages.h"
#include "game/events/decoration/decoration_ui_models.h"
#include "game/location/camera/camera_service.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_state.h"
#include "game/network/commands/reload_game_command.h"
#include "game/services/cheats/cheats.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

Task<> DailyBoatCheatCommand::Execute(this DailyBoatCheatCommand self) {
  if (self._show)
    Message::DailyBoat::Show::Publish();
  else
    Message::DailyBoat::Hide::Publish();
  // Nothing is awaited here; co_return is what makes the function a coroutine that yields a Task.
  co_return;
}

Task<> ShowBalloonGiftCheatCommand::Execute(this ShowBalloonGiftCheatCommand) {
  Message::Other::ShowBalloonGift::Publish();
  co_return;
}

BattlePassScoreCheat::Figures BattlePassScoreCheat::Parse(const std::string& score, const std::string& scoreSeen) {
  // Unreadable text becomes 0 instead of an error. "12" with an empty seen field gives 12 and 0,
  // which can be applied; "abc" with "5" gives 0 and 5, which can't.
  return {.Score = ParseCheatInteger(score).value_or(0), .ScoreSeen = ParseCheatInteger(scoreSeen).value_or(0)};
}

bool BattlePassScoreCheat::CanApply(const Figures& figures) {
  // The first test matters when both are negative: -1 with -3 would pass the second one alone.
  // Equal figures are allowed.
  return figures.Score >= 0 && figures.Score >= figures.ScoreSeen;
}

namespace {

// The running season and its module, when there is one.
struct ActiveBattlePass {
  // Must stay above Season: members are initialised in the order they are declared, and Season
  // reads Module. Creating the struct does the lookup, so a new one sees the season of that
  // moment.
  Ref<IBattlePassLocationModule> Module = BattlePassLocation::ActiveModule();
  Ref<IBattlePass> Season = Module ? Module->BattlePass() : nullptr;
};

}  // namespace

class BattlePassOpenCheat final : public BaseCheat {
  void Use() override { OpenBattlePassCommand{}.Execute().Forget(); }

  STORED(BattlePassOpenCheat, BaseCheat);
};

// The premium-bought popup; closed anywhere but on the battle pass map, it takes the tester there.
class BattlePassPremiumBoughtCheat final : public BaseCheat {
  void Use() override {
    const auto model = New<BattlePassPremiumBoughtPopupModel>();
    model->OnHide += [] {
      if (BattlePassLocation::IsMapLoaded()) return;
      // Looked up when the popup closes, not when it opens, since the season may have ended in
      // between. The callback captures nothing, so it doesn't keep the cheat or the model alive.
      const auto module = BattlePassLocation::ActiveModule();
      if (module && module->Data()) LoadBattlePassLocationCommand(module->Data()->Id).Execute().Forget();
    };
    ShowElementCommand(model, true, {}, UiElementLayer::Default).Execute().Forget();
  }

  STORED(BattlePassPremiumBoughtCheat, BaseCheat);
};

class BattlePassTogglePremiumCheat final : public BaseCheat {
  void Use() override {
    const ActiveBattlePass active;
    // The opposite of the present premium state is sent, so pressing twice asks for the first
    // state again once the first command has taken effect.
    if (active.Season) SetPremiumBattlePassCommand(!active.Season->IsPremium()).Execute().Forget();
  }

  STORED(BattlePassTogglePremiumCheat, BaseCheat);
};

// Claims one reward of the config, with its effects from the middle of the screen.
class BattlePassAddRewardCheat final : public BaseCheat {
  void Use() override {
    const auto camera = Session::Service::TryGet<ICameraService>();
    // Without a camera service the effects start from the default vector; the reward is still
    // claimed.
    const Vector3 centre = camera ? camera->GetWorldCenter() : Vector3{};
    const ActiveBattlePass active;
    if (!active.Season) {
      Log::Info("No active battle passes'");
      return;
    }
    // The reward gets the running season's expiration interval, which is why a season is needed
    // even though the reward itself comes from the config.
    AddBattlePassRewardCommand(_reward, centre, BattlePassUtility::GetExpirationInterval(*active.Season),
                               ConsumableCheats::Source)
        .Execute()
        .Forget();
  }

  Ref<BattlePassReward> _reward;

  STORED(BattlePassAddRewardCheat, BaseCheat, _reward);
};

class BattlePassEventFinishCheat final : public BaseCheat {
  void Use() override {
    const ActiveBattlePass active;
    if (active.Season) FinishBattlePassSeasonCommand(active.Season).Execute().Forget();
  }

  STORED(BattlePassEventFinishCheat, BaseCheat);
};

// Deletes the saved battle pass, and restarts two seconds later.
class BattlePassClearCheat final : public BaseCheat {
  void Use() override { Clear().Forget(); }

  static Task<> Clear() {
    // Awaited, so the two-second wait and the reload begin only after the clear has ended; if the
    // clear throws, there is no reload.
    co_await ClearBattlePassCommand{}.Execute();
    co_await TaskUtility::CancellationDelay(std::chrono::seconds(2));
    ReloadGameCommand().Execute().Forget();
  }

  STORED(BattlePassClearCheat, BaseCheat);
};

// Every task row built from now on shows its add-score button, until the game closes.
class BattlePassSwitchTaskAddScoreCheat final : public BaseCheat {
  void Use() override {
    // The reference is needed: a plain bool would flip a copy and leave the session's flag
    // unchanged.
    bool& enabled = SessionInfoContainer::Current().BattlePassAddScoreButtonEnabled;
    enabled = !enabled;
  }

  STORED(BattlePassSwitchTaskAddScoreCheat, BaseCheat);
};

// The season's score and seen score, typed.
class BattlePassScoreCheatPopup final : public BaseUiElement<EmptyModel> {
  Task<> OnCreateElement() override {
    // The base element is created first; the season and the fields are handled after that has
    // finished.
    co_await BaseUiElement::OnCreateElement();
    _battlepass = ActiveBattlePass().Season;
    if (!_battlepass) {
      _info->SetText("No active battle pass");
      // With no season the button is switched off and the method returns before any handler is
      // subscribed, so typing can't switch it on again.
      _apply->SetInteractable(false);
      co_return;
    }
    EngineEvents() += _apply->OnClick.Subscribe(this, &BattlePassScoreCheatPopup::Apply);
    EngineEvents() += _score->OnValueChanged.Subscribe(this, &BattlePassScoreCheatPopup::Reload);
    EngineEvents() += _scoreSeen->OnValueChanged.Subscribe(this, &BattlePassScoreCheatPopup::Reload);
    _score->SetText(std::to_string(_battlepass->Score()));
    _scoreSeen->SetText(std::to_string(_battlepass->ScoreSeen()));
    // Setting the fields one after the other can judge a new score against an old seen score. This
    // last call settles the button with both filled in; the empty argument is ignored.
    Reload({});
  }

  Task<> OnDestroyElement() override {
    // Lets go of the season before the base element is torn down. Apply() tests for null, so a
    // late press does nothing.
    _battlepass = nullptr;
    co_await BaseUiElement::OnDestroyElement();
  }

  // The parameter is there to fit the change event. Both fields are read again, because the rule
  // compares them and either one may have changed.
  void Reload(std::string) {
    _apply->SetInteractable(
        BattlePassScoreCheat::CanApply(BattlePassScoreCheat::Parse(_score->Text(), _scoreSeen->Text())));
  }

  void Apply() {
    if (!_battlepass) return;
    const auto figures = BattlePassScoreCheat::Parse(_score->Text(), _scoreSeen->Text());
    // The command takes a difference, not a total. With a score of 40, typing 100 sends 60 and
    // typing 30 sends -10. The seen score below is set as typed.
    AddBattlePassScoreCommand(figures.Score - _battlepass->Score()).Execute().Forget();
    _battlepass->SetScoreSeen(figures.ScoreSeen).Forget();
    Hide();
  }

  Ref<InputField> _score;
  Ref<InputField> _scoreSeen;
  Ref<Button> _apply;
  Ref<TextTarget> _info;
  // Left out of the STORED list, unlike the four widgets, because it is looked up at creation.
  Ref<IBattlePass> _battlepass;

  STORED(BattlePassScoreCheatPopup, BaseUiElement, _score, _scoreSeen, _apply, _info);
};

// The decoration event's start popup, with its tutorial quest started when it has not begun.
class ShowDecorationEventStartPopupCheat final : public BaseCheat {
public:
  static constexpr char TUTORIAL_START_QUEST_ID[] = "tutorial:tropical_bar_step_1";

private:
  void Use() override {
    // Not awaited: the popup opens without waiting for the quest, and also when there is no quest
    // service.
    StartTutorial().Forget();
    ShowElementCommand(New<StartDecorationEventPopupModel>(), true).Execute().Forget();
  }

  static Task<> StartTutorial() {
    const auto quests = Session::Service::TryGet<IQuestsService>();
    if (!quests) co_return;
    const auto state = co_await quests->GetQuestState(TUTORIAL_START_QUEST_ID);
    // Only an idle quest is started, so one that is running or finished keeps its progress when
    // the cheat is used again.
    if (state == QuestState::Idle) co_await quests->StartQuest(TUTORIAL_START_QUEST_ID, false);
  }

  STORED(ShowDecorationEventStartPopupCheat, BaseCheat);
};

class DailyBoatCheat final : public BaseCheat {
  void Use() override { DailyBoatCheatCommand(_show).Execute().Forget(); }

  bool _show = false;

  STORED(DailyBoatCheat, BaseCheat, _show);
};

class ShowBalloonGiftCheat final : public BaseCheat {
  void Use() override { ShowBalloonGiftCheatCommand().Execute().Forget(); }

  STORED(ShowBalloonGiftCheat, BaseCheat);
};

// The classes above with a STORED line are the ones registered here, the score popup included; the
// plain commands and the ActiveBattlePass helper have neither.
REGISTER_STORED(BattlePassOpenCheat);
REGISTER_STORED(BattlePassPremiumBoughtCheat);
REGISTER_STORED(BattlePassTogglePremiumCheat);
REGISTER_STORED(BattlePassAddRewardCheat);
REGISTER_STORED(BattlePassEventFinishCheat);
REGISTER_STORED(BattlePassClearCheat);
REGISTER_STORED(BattlePassSwitchTaskAddScoreCheat);
REGISTER_STORED(BattlePassScoreCheatPopup);
REGISTER_STORED(ShowDecorationEventStartPopupCheat);
REGISTER_STORED(DailyBoatCheat);
REGISTER_STORED(ShowBalloonGiftCheat);

}  // namespace Tidewell
