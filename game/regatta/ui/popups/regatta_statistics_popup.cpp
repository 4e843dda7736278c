/*
 * Shows what a boat's members did in a regatta, and separately hands out rewards left from an
 * earlier one. The statistics popup builds one row model per member, each holding the whole boat;
 * a row and the totals then count the same task list with the same helper, differing only in which
 * tasks they accept. The reward popup copies its rewards when created and does the handing out as
 * it is destroyed, so that however it closes, the player gets them.
 */
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/orders/ui/order_rows.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/player_id.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/popups/regatta_reward_popup_model.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/targets/graphic_material.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {
namespace {

// What a boat, or one member of it, did in the regatta.
struct TaskFigures {
  int Completed = 0;
  int Score = 0;
  int Cancelled = 0;
};

// Tallies the tasks the predicate accepts. Only completed tasks add to the score, and tasks in
// other states add nothing: two completed with 100 and 50 points and one cancelled give 2, 150 and
// 1.
template <class Counts>
TaskFigures CountTasks(const std::vector<Ref<RegattaTask>>& tasks, Counts counts) {
  TaskFigures figures;
  for (const auto& task : tasks) {
    // Null tasks are dropped before the predicate runs, so predicates may dereference what they
    // get.
    if (!task || !counts(task)) continue;
    if (task->State() == RegattaTaskState::StateComplete) {
      ++figures.Completed;
      figures.Score += task->Score();
    } else if (task->State() == RegattaTaskState::StateCanceled) {
      ++figures.Cancelled;
    }
  }
  return figures;
}

}  // namespace

struct RegattaStatisticsPopupModel final : BaseUiElementModel {
  Ref<IRegattaProvider> RegattaProvider;
};

struct RegattaStatisticsItemModel final : BaseUiElementModel {
  // The whole boat, shared by all rows; each row picks out its own member's tasks.
  Ref<RegattaBoat> Boat;
  Ref<IPlayer> Player;
  int32_t TasksLimit = 0;  // 0 when the league has no config.
  bool IsMy = false;
};

// Does nothing without a regatta provider, which also supplies the popup's asset.
Task<> ShowRegattaStatisticsPopupCommand::Execute(this ShowRegattaStatisticsPopupCommand) {
  const auto provider = TownRegatta();
  if (!provider) co_return;
  const auto model = New<RegattaStatisticsPopupModel>();
  model->RegattaProvider = provider;
  co_await ShowElementCommand(model, true, provider->AssetsConfig()->RegattaStatisticsPopup()).Execute();
}

// A member's row: their name and level, and the tasks they finished of the league's limit, their score and the tasks
// they gave up or removed. The player's own row stands out.
class RegattaStatisticsItem final : public BaseUiElement<RegattaStatisticsItemModel> {
  // Counts afresh from the boat's tasks whenever it is shown.
  void OnShow() override {
    const auto& model = *Model();
    _textLevel->SetText(Format("{0}", model.Player->Level()));
    _textPlayerName->SetText(model.Player->FirstName().value_or(std::string()));
    // A task belongs to a member who either took it or cancelled it. If one member cancels a task
    // assigned to another, it counts as cancelled in both rows.
    const auto figures = CountTasks(model.Boat->Tasks(), [&](const Ref<RegattaTask>& task) {
      return model.Player->Equals(task->Assignee()) || model.Player->Equals(task->Canceler());
    });
    _textRemoveCount->SetText(Format("{0}", figures.Cancelled));
    _textScoreCount->SetText(LocalizationUtility::ToGroupedString(figures.Score));
    // With 7 tasks done and a limit of 10 this reads "7/10"; with a limit of 0 just "7".
    _textTaskCount->SetText(model.TasksLimit > 0 ? Format("{0}/{1}", figures.Completed, model.TasksLimit)
                                                 : Format("{0}", figures.Completed));
    if (_selectedEffect) _selectedEffect->SetActive(model.IsMy);
    // Both branches set a material, so a row reused for another member does not keep the
    // highlight.
    const GraphicMaterial& material = model.IsMy ? _selectedTextMaterial : _idleTextMaterial;
    for (const auto& text : {_textPlayerName, _textTaskCount, _textScoreCount, _textRemoveCount})
      text->SetMaterial(material);
  }

  Ref<SceneObject> _selectedEffect;
  GraphicMaterial _selectedTextMaterial{.Tint = Color::FromHex("#2f8a3a"), .IsGrey = false};
  Ref<TextTarget> _textPlayerName;
  Ref<TextTarget> _textTaskCount;
  Ref<TextTarget> _textScoreCount;
  Ref<TextTarget> _textRemoveCount;
  Ref<TextTarget> _textLevel;
  // Not among the stored fields, so it keeps its default values.
  GraphicMaterial _idleTextMaterial;

  STORED(RegattaStatisticsItem, BaseUiElement, _selectedEffect, _selectedTextMaterial, _textPlayerName, _textTaskCount,
         _textScoreCount, _textRemoveCount, _textLevel);
};

// The members of the clan's boat with what each did in this regatta, above the boat's totals.
class RegattaStatisticsPopup final : public BaseUiElement<RegattaStatisticsPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    EngineEvents() += _buttonClose->OnClick.Subscribe(this, [this] { Hide(); });
    const auto& provider = Model()->RegattaProvider;
    const auto boat = provider->GetSelfRegattaBoat();
    // Without a boat the list and totals stay unfilled, but the close button is already wired.
    if (!boat) co_return;
    const PlayerId self(ProfileServiceUtility::GetModel<IStateModel>());
    // Stays 0 if no league config matches the player's league, and the rows then leave the limit
    // out.
    int32_t limit = 0;
    for (const auto& league : provider->Config()->RegattaLeagueConfigs())
      if (league.Uid() == provider->GetLeague()) {
        limit = league.TasksLimit();
        break;
      }
    std::vector<Ref<RegattaStatisticsItemModel>> models;
    for (const auto& player : boat->FilteredPlayers()) {
      if (!player) continue;
      const auto row = New<RegattaStatisticsItemModel>();
      row->Boat = boat;
      row->Player = player;
      row->TasksLimit = limit;
      row->IsMy = self.Equals(player);
      models.push_back(row);
    }
    _listTarget->SetData(_itemTemplate, models);
    // Totals are counted from the boat's tasks and not summed from the rows, so a task that shows
    // up in two rows is counted once here.
    const auto figures = CountTasks(boat->Tasks(), [](const Ref<RegattaTask>&) { return true; });
    _textTaskCount->SetText(Format("{0}", figures.Completed));
    _textScore->SetText(LocalizationUtility::ToGroupedString(figures.Score));
    _textRemoveCount->SetText(Format("{0}", figures.Cancelled));
  }

  // Closing the statistics leads back to the tabs popup, opened on the tasks.
  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    ShowRegattaTabsPopupCommand{RegattaTabsState::Tasks, nullptr, 0, false, nullptr}.Execute().Forget();
  }

  Ref<ListTarget> _listTarget;
  Ref<RegattaStatisticsItem> _itemTemplate;
  Ref<Button> _buttonClose;
  Ref<TextTarget> _textTaskCount;
  Ref<TextTarget> _textScore;
  Ref<TextTarget> _textRemoveCount;

  STORED(RegattaStatisticsPopup, BaseUiElement, _listTarget, _itemTemplate, _buttonClose, _textTaskCount, _textScore,
         _textRemoveCount);
};

// The rewards an overdue regatta left untaken; closing the popup hands them out and lets them fly to the counters.
class RegattaRewardPopup final : public BaseUiElement<RegattaRewardPopupModel> {
  // Keeps its own copy of each reward beside the rows it shows; the effect at closing is built
  // from that copy.
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _consumableInfos.clear();
    std::vector<Ref<CustomerOderPopupItemModel>> rows;
    for (const auto& reward : Model()->RewardConsumableAttachments) {
      _consumableInfos.push_back({.ItemConsumableConfig = reward.ItemConsumableConfig, .Count = reward.Count});
      const auto row = New<CustomerOderPopupItemModel>();
      row->Item = _consumableInfos.back();
      rows.push_back(row);
    }
    _rewardItemsTarget->SetData(_customerOderPopupItem, rows);
  }

  // The rewards are handed out first and do not depend on the effect. The flight is skipped when
  // no reward has a config or the layout has no emitter.
  Task<> OnDestroyElement() override {
    co_await BaseUiElement::OnDestroyElement();
    const auto model = Model();
    if (model && model->PickUpReward) model->PickUpReward();
    EffectUtility::Attachments flying;
    for (const auto& reward : _consumableInfos)
      if (reward.ItemConsumableConfig)
        flying.push_back(New<ItemConsumableAttachment>(reward.ItemConsumableConfig, reward.Count));
    if (!flying.empty() && _rewardsEmitter)
      EffectUtility::CreateDefaultConsumableEffectsOverlay(_rewardsEmitter->Position(), flying, 0, 0.15f);
  }

  Ref<SceneObject> _customerOderPopupItem;
  Ref<ListTarget> _rewardItemsTarget;
  Ref<SceneObject> _rewardsEmitter;
  // Filled on creation and read on destruction, so the flying effect does not need the model.
  std::vector<ConsumableInfo> _consumableInfos;

  STORED(RegattaRewardPopup, BaseUiElement, _customerOderPopupItem, _rewardItemsTarget, _rewardsEmitter);
};

REGISTER_STORED(RegattaStatisticsItem);
REGISTER_STORED(RegattaStatisticsPopup);
REGISTER_STORED(RegattaRewardPopup);

}  // namespace Tidewell
