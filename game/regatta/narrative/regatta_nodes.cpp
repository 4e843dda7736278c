// The regatta's nodes for quests and lessons: its actions, conditions and triggers.

#include <algorithm>

#include "base/text/text.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

namespace {

Ref<IRegattaProvider> Regatta() { return Session::Provider::Get<IRegattaProvider>(); }

}  // namespace

// The start popup of a running regatta; its hiding runs the node's own action.
class ShowRegattaNewSeasonPopupAction final : public BaseAction {
public:
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets = BaseAction::GetAssets();
    if (const auto holder = As<IAssetsHolder>(_onHideAction))
      std::ranges::copy(holder->GetAssets(), std::back_inserter(assets));
    return assets;
  }

private:
  void OnRun(const Ref<SharedData>&) override {
    const auto provider = Regatta();
    const auto model = New<RegattaNewSeasonPopupModel>();
    model->RegattaStateType = RegattaStateType::Active;
    const auto need = RegattaExtension::NeedForRegatta(*provider);
    model->NeedsClan = need == RegattaExtension::RegattaNeed::Clan;
    model->NeedsYachtClub = need == RegattaExtension::RegattaNeed::YachtClub;
    model->RacesFromNextRegatta = RegattaExtension::SitsOutRegatta(*provider);
    // Its button says it leads to the race, as the one of the regatta's own start does.
    model->OnClicked = OpenTheRaceAction();
    if (const Ref<IAction> onHide = _onHideAction) model->OnHideAction = [onHide] { onHide->Run(nullptr); };
    ShowElementCommand(model, true, provider->AssetsConfig()->RegattaNewSeasonPopup())
        .ComingByItself()
        .Execute()
        .Forget();
  }

  Ref<IAction> _onHideAction;

  STORED(ShowRegattaNewSeasonPopupAction, BaseAction, _onHideAction);
};

// Points at what the player's running task needs.
class RegattaShowTaskAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    const Ref<RegattaTask> task = Regatta()->CurrentTask();
    if (!task) return;
    RegattaExtension::FocusOnTaskRequiredItem(task, 0).Forget();
    Message::Other::Event::Publish("RegattaEvent.TASKS_GO_BUTTON_CLICKED");
  }

  STORED(RegattaShowTaskAction, BaseAction);
};

// Reports a step of the regatta's lesson.
class RegattaTutorialEventAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::Regatta::TutorialEvent::Publish(_eventType); }

  RegattaTutorialEventType _eventType{};

  STORED(RegattaTutorialEventAction, BaseAction, _eventType);
};

// The running regatta's season wears one of these skins.
class CheckCurrentRegattaSeasonCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto info = Regatta()->GetCurrentRegattaInfo();
    const bool listed = info && info->RegattaSeasonConfig() &&
                        std::ranges::find(_seasons, info->RegattaSeasonConfig()->Skin()) != _seasons.end();
    co_return CheckResult{.Result = listed};
  }

  std::vector<std::string> _seasons;

  STORED(CheckCurrentRegattaSeasonCondition, BaseCondition, _seasons);
};

// The clan's last regatta ended at that place.
class CheckLastRegattaPlaceCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{.Result = Regatta()->GetLastPlace() == _place}; }

  int32_t _place = 0;

  STORED(CheckLastRegattaPlaceCondition, BaseCondition, _place);
};

// The player's clan races now.
class CheckRegattaActiveTaskCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto provider = Regatta();
    const auto info = provider->GetCurrentRegattaInfo();
    co_return CheckResult{.Result = info && provider->RegattaState() == RegattaStateType::Active && !info->IsExpired()};
  }

  STORED(CheckRegattaActiveTaskCondition, BaseCondition);
};

// The player's regatta has ended.
class RegattaIsFinishedCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto info = Regatta()->GetCurrentRegattaInfo();
    co_return CheckResult{.Result = info && info->IsExpired()};
  }

  STORED(RegattaIsFinishedCondition, BaseCondition);
};

// The season shop has been opened this season.
class RegattaSeasonShopSeenCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{.Result = Regatta()->IsShopSeen()}; }

  STORED(RegattaSeasonShopSeenCondition, BaseCondition);
};

// A regatta's end was paid out: by its event name, with at least so many tasks of the boat done, at a place so high.
class FinishRegattaTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Regatta::GetRegattaReward::Subscribe(
        this,
        [this](const Message::Regatta::GetRegattaReward& message) {
          if (message.EventName == _eventName && message.TaskCompleted >= _minTaskCompleted &&
              message.Place <= _requiredPlace)
            Raise();
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::string _eventName;
  int32_t _minTaskCompleted = 0;
  int32_t _requiredPlace = 2147483647;

  STORED(FinishRegattaTrigger, BaseTrigger, _eventName, _minTaskCompleted, _requiredPlace);
};

// The player's own task has reached its number; its score goes to the script's data under the key, when there is one.
class RegattaTaskCompleteTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Other::RegattaTaskComplete::Subscribe(
        this,
        [this](const Message::Other::RegattaTaskComplete& message) {
          if (!IsBlank(_sharedDataKey))
            if (const auto data = GetSharedData()) data->SetValue(_sharedDataKey, static_cast<int32_t>(message.Score));
          Raise();
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::string _sharedDataKey;

  STORED(RegattaTaskCompleteTrigger, BaseTrigger, _sharedDataKey);
};

REGISTER_STORED(ShowRegattaNewSeasonPopupAction);
REGISTER_STORED(RegattaShowTaskAction);
REGISTER_STORED(RegattaTutorialEventAction);
REGISTER_STORED(CheckCurrentRegattaSeasonCondition);
REGISTER_STORED(CheckLastRegattaPlaceCondition);
REGISTER_STORED(CheckRegattaActiveTaskCondition);
REGISTER_STORED(RegattaIsFinishedCondition);
REGISTER_STORED(RegattaSeasonShopSeenCondition);
REGISTER_STORED(FinishRegattaTrigger);
REGISTER_STORED(RegattaTaskCompleteTrigger);

}  // namespace Tidewell
