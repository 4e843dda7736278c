#include <utility>

#include "engine/loop/engine.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/level_commands.h"
#include "game/economy/levels/level_provider.h"
#include "game/economy/levels/popups/experience_threshold_popup.h"
#include "game/economy/levels/popups/level_up_popup.h"
#include "game/economy/levels/user_level_ui_module.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/player/add_level_up_rewards_command.h"
#include "game/profile/player/custom_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

// Records every reward in the profile as earned, and then, in the town, offers it in a popup.
class UserLevelProvider final : public LevelProvider, public IUserLevelProvider {
  bool IsPopupDelayed() const override {
    return GetLevelModule()->IsProcessingLevelUp() || (_uiModule && _uiModule->IsPopupDelayed());
  }
  bool IsPopupHeldByPlayer() const override { return _uiModule && _uiModule->IsHeldByPlayer(); }
  bool GiveOutRewards() const override { return _showRewardPopup && LocationUtility::IsInTown(); }
  std::map<std::string, int> RewardsHeldByPopups() const override {
    return _uiModule ? _uiModule->HeldRewards() : std::map<std::string, int>{};
  }
  std::vector<int> TakeLevelsUnseenAtStart() override { return std::exchange(_levelsUnseenAtStart, {}); }
  bool ShowRewardPopups() const override { return _showRewardPopup; }
  void SetShowRewardPopups(bool shows) override { _showRewardPopup = shows; }
  Task<> IncreaseLevel() override { return GetLevelModule()->LevelUp(); }

  Task<> ShowLevelUpPopup(int level, Action onHide) override {
    const auto levelBefore = co_await GetLevelModule()->LoadLevel(level - 1);
    const auto model = _uiModule->GetLevelUpPopupModel(levelBefore->LevelUpRewards(), level);
    // Shown after the player went on to higher levels, it lists what its own level made available.
    if (level <= LevelCap())
      model->LevelUpUnlockedItemsInfo = (co_await GetLevelModule()->LoadLevel(level))->UnlockedItems();
    model->OnHide = std::move(onHide);
    _uiModule->ShowPopup(model, ToAmounts(levelBefore->LevelUpRewards()));
  }

  // What the player works in when the experience comes holds up the popups that it brings.
  void OnExperienceGotten() {
    if (_uiModule && !GetLevelModule()->IsProcessingLevelUp()) _uiModule->NoteGain();
  }

  Task<> OnRun() override {
    Message::Other::GameLoadingStep::Publish("BlockerTesting", "UserLevelProviderInitializing", false);
    co_await LevelProvider::OnRun();
    _levelsUnseenAtStart = ProfileServiceUtility::GetModel<ICustomModel>()->LevelsUnseen();
    _uiModule = New<UserLevelUiModule>(GetLevelModule());
    co_await _uiModule->Initialize();
    // Ahead of the level provider, which pays the thresholds that the gain has reached.
    _gains = GetLevelModule()->ExperienceGottenEvent.Subscribe(this, &UserLevelProvider::OnExperienceGotten, 1);
    // An announcement that comes while a level's popups are on their way waits for them.
    _busy = IUiPopupsQueue::OnAskIfBusy().Subscribe(this, [this](const IUiPopupsQueue::BusyQuestion& question) {
      if (IsPopupDelayed()) question.IsBusy = true;
    });
    Message::Other::GameLoadingStep::Publish("BlockerTesting", "UserLevelProviderInitializing", true);
  }

  void OnRelease() override {
    _gains.Reset();
    _busy.Reset();
    _levelsUnseenAtStart.clear();
    if (const auto module = std::exchange(_uiModule, nullptr)) module->Release();
    LevelProvider::OnRelease();
  }

  // The popup is made before the record is written: meanwhile the player may earn more, or reach the next level.
  Task<> GiveOutThresholdReward(ExperienceThreshold threshold) override {
    const Ref<UserLevelUiModule> ui = _uiModule;
    const auto model = ui ? ui->GetThresholdPopupModel(threshold) : nullptr;
    auto workedIn = WorkedIn();
    co_await Record(threshold.RewardAttachments(), LevelGiftSource(threshold.Level()));
    if (ui && _uiModule == ui && GiveOutRewards())
      ui->ShowPopup(model, ToAmounts(threshold.RewardAttachments()), std::move(workedIn));
  }

  Task<> GiveOutLevelUpReward(Ref<LevelConfig> leftLevel) override {
    const LevelRewards rewards = leftLevel->LevelUpRewards();
    auto workedIn = WorkedIn();
    co_await Record(rewards, LevelUpSource(leftLevel->Count() + 1));
    // Its popup comes now or at the town: a restart before it came into sight shows it at the next start.
    if (_uiModule && _showRewardPopup) co_await NoteUnseen(leftLevel->Count() + 1);
    if (_uiModule && GiveOutRewards())
      _uiModule->ShowPopup(_uiModule->GetLevelUpPopupModel(rewards, leftLevel->Count() + 1), ToAmounts(rewards),
                           std::move(workedIn));
  }

  // A level-up goes on after the gain that brought it, and its announcement may open popups of its own.
  std::vector<Weak<IUiElementHandler>> WorkedIn() const {
    if (!_uiModule) return {};
    return GetLevelModule()->IsProcessingLevelUp() ? _uiModule->WorkedInAtGain() : UserLevelUiModule::WorkedIn();
  }

  static Task<> NoteUnseen(int level) {
    co_await UpdateModelCommand<ICustomModel>([level](const Ref<ICustomModel>& custom) {
      custom->AddLevelUnseen(level);
    }).Execute();
  }

  static Task<> Record(LevelRewards rewards, RewardSource source) {
    for (const auto& reward : rewards)
      co_await AddLevelUpRewardsCommand({{reward->GetItemConsumableConfig()->Uid(), reward->Count()}}, source)
          .Execute();
  }

  Ref<UserLevelUiModule> _uiModule;  // None yet for a level-up that the start catches up on.
  Subscription _gains;
  Subscription _busy;
  bool _showRewardPopup = true;
  std::vector<int> _levelsUnseenAtStart;  // Noted before this session's gains could note any.

  STORED(UserLevelProvider, LevelProvider);
};

REGISTER_STORED(UserLevelProvider);

int CurrentUserLevel() {
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  return levels ? levels->LevelCount() : 0;
}

namespace {

// Asked in every frame by what waits for the player to be free, of the many elements of a town.
class PopupsSeen final : public EngineModule {
public:
  HandlersMemo<bool> Open;

  void Stop() override { Open.Clear(); }
};

}  // namespace

bool IsPopupOpenOrDue() {
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  if (levels && levels->IsPopupDelayed()) return true;
  const auto ui = Session::Service::TryGet<IUiService>();
  return Engine::Module<PopupsSeen>().Open.Of(ui ? ui->ElementsModule() : nullptr, [](IUiElementsModule& elements) {
    return elements.HasHandler([](const Ref<IUiElementHandler>& handler) {
      using enum UiElementState;
      const UiElementState state = handler->State();
      return handler->RootType() == UiElementRootType::Popup &&
             (state == Creating || state == Visible || state == Invisible);
    });
  });
}

bool ExperienceLeadsNowhere() {
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  return levels && levels->LevelCap() > 0 && levels->LevelCount() >= levels->LevelCap();
}

bool RewardWorthShowing(const std::string& consumableUid) {
  const auto experience = Global::Config::Consumable::GetExperienceConfig();
  return !experience || consumableUid != experience->Uid() || !ExperienceLeadsNowhere();
}

bool IsPopupShownOrDue() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto popups = ui ? ui->ElementsModule()->DefaultQueue() : nullptr;
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  return (popups && !popups->VisibleElements().empty()) || (levels && levels->IsPopupDelayed());
}

}  // namespace Tidewell
