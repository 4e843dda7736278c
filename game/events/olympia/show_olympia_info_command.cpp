/*
 * Loads the config of the module's location and the shared event config, wraps what the popup
 * needs in getter functions on a model, and shows the popup, whose class is registered here too.
 * The popup reaches the module back through that model: it takes its banner from the location's
 * description, and its play button asks the module to load the location.
 */
#include "game/events/olympia/show_olympia_info_command.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "game/events/olympia/i_olympia_location_module.h"
#include "game/events/olympia/olympia_configs.h"
#include "game/events/olympia/olympia_popups.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

Task<> ShowOlympiaInfoCommand::Execute(this ShowOlympiaInfoCommand self) {
  if (!self._module || !self._module->Data()) co_return;
  // A copy, because the error text below needs the uid after an await, when the module's data may
  // have changed.
  const std::string uid = self._module->Data()->Uid;
  const auto found = co_await TryLoadLocationConfigCommand<ILocationConfig>(uid).Execute();
  if (!found.IsValid || !found.Config) co_return;
  const auto config = As<IOlympiaLocationConfig>(found.Config);
  // A config that loaded but is of another kind is a content error and throws, unlike one that did
  // not load, which ends the command quietly.
  if (!config) throw InvalidCastError("The location " + uid + " is no leaderboard event");
  const Ref<OlympiaLocationRewards> rewards = config->Rewards();
  const auto olympia = co_await TryLoadAssetCommand<IOlympiaConfig>().Execute();
  if (!olympia) co_return;

  const auto model = New<OlympiaInfoPopupModel>();
  model->LocationModule = [module = self._module] { return module; };
  model->PlayerName = [] { return std::string(); };
  model->Rewards = [rewards] { return rewards; };
  model->LocationConfig = [config] { return config; };
  co_await ShowElementCommand(model, false, olympia->RewardsPopupReference()).Execute();
}

// The banner of the event, and the way onto its island.
class OlympiaInfoPopup final : public BaseUiElement<OlympiaInfoPopupModel> {
  void OnShow() override {
    // Without a module, data or a description the banner keeps its sprite, and the button is still
    // wired.
    if (const auto module = Module())
      if (module->Data() && module->Data()->LocationDescriptionConfig) {
        const auto description = As<IOlympiaLocationDescriptionConfig>(module->Data()->LocationDescriptionConfig);
        if (!description) throw InvalidCastError("The leaderboard event's description has no banner");
        _infoBannerImage->SetOverrideSprite(description->InfoBannerIcon());
      }
    EngineEvents() += _buttonPlay->OnClick.Subscribe(this, &OlympiaInfoPopup::OnPlayClick);
  }

  // Both the getter and its result may be empty, so callers test the answer first.
  Ref<IOlympiaLocationModule> Module() const { return Model()->LocationModule ? Model()->LocationModule() : nullptr; }

  void OnPlayClick() {
    // The module loads its location only while it is started.
    if (const auto module = Module()) module->TryLoadLocation({});
    // The popup closes whether or not a module was there to load the location.
    Hide();
  }

  Ref<Button> _buttonPlay;
  Ref<Image> _infoBannerImage;

  STORED(OlympiaInfoPopup, BaseUiElement, _buttonPlay, _infoBannerImage);
};

REGISTER_STORED(OlympiaInfoPopup);

}  // namespace Tidewell
