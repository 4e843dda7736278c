/*
 * Lets the player enter the mine from its place in the town. The config creates the state, the
 * state listens for clicks once entered, and a click plays the optional sound and starts the
 * command that gathers seed, config and progress into a model and shows the popup.
 */
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"
#include "game/mine/mine_configs.h"
#include "game/mine/mine_popup.h"
#include "game/mine/mine_progress_model.h"
#include "game/mine/show_mine_popup_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

// The open mine's entrance: a tap goes down into it.
class MineStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  const AssetReference& ClickClip() const { return _clickClip; }

protected:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip}); }

private:
  AssetReference _clickClip;

  STORED(MineStateConfig, BaseStateConfig, _clickClip);
};

class MineState final : public BaseState<MineStateConfig> {
  Task<> OnEnter() override {
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &MineState::OnClick);
    return {};
  }

  void OnClick() {
    if (Config().ClickClip().IsSet()) PlayEffectCommand{Config().ClickClip()}.Execute().Forget();
    ShowMinePopupCommand().Execute().Forget();
  }
};

REGISTER_STORED(MineStateConfig);

// Defined below MineState because MakeState needs the complete type.
Ref<IState> MineStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<MineState>(model, item);
}

// The command is taken by value, so the coroutine owns a copy and OnClick may drop its temporary
// while the config is still loading.
Task<> ShowMinePopupCommand::Execute(this ShowMinePopupCommand) {
  const auto stateModel = ProfileServiceUtility::GetModel<IStateModel>();
  const auto progress = ProfileServiceUtility::GetModel<IMineProgressModel>();
  const Ref<IMineConfig> config = co_await LoadFeatureConfigCommand<IMineConfig>("IMineConfig").Execute();
  const auto model = New<MinePopupModel>();
  model->MineConfig = config;
  // The seed must be the same at each opening: the rock is drawn from it, and the stored damages
  // belong to that rock.
  model->Seed = CreateSeed(stateModel->CurrentId());
  model->MineProgressModel = progress;
  co_await ShowElementCommand(model, true).Execute();
}

}  // namespace Tidewell
