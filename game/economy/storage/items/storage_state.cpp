/*
 * Runs a storage building on the map while it is in its working state. The config creates the
 * state, and the state reads its sound, storage kind, upgrades and effects back from that config.
 * A tap plays the sound and opens the popup. The popup does not call the state: an upgrade comes
 * back as a message, and the state then passes the effects to the building's view.
 */
#include "game/economy/storage/items/storage_state.h"

#include <algorithm>

#include "game/economy/storage/popups/storage_popup.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_messages.h"
#include "game/location_items/states/base_state.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

class StorageState final : public BaseState<StorageStateConfig> {
  Task<> OnEnter() override {
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &StorageState::OnViewClick);
    CompositeDisposable += Message::Storage::Upgrade::Subscribe(this, [this](const auto& upgrade) {
      // The message is also published for upgrades of other storages, so without this test an
      // upgrade of one kind would show effects on buildings of another.
      if (upgrade.StorageKind == Config().GetStorageKind()) ShowUpgradeEffects();
    });
    return {};
  }

  void ShowUpgradeEffects() {
    for (const AssetReference& effect : Config().UpgradeEffects()) UpdateView(effect, {});
  }

  void OnViewClick() {
    PlaySound(Config().ClickClip());
    const auto popup = New<StoragePopupModel>();
    popup->LocationItemUid = Model()->Uid();
    popup->StorageKind = Config().GetStorageKind();
    popup->StorageUpgradesConfig = Config().GetStorageUpgradesConfig();
    ShowElementCommand(popup, true, Config().StorageViewReference()).Execute().Forget();
  }
};

REGISTER_CHECKED_STORED(StorageStateConfig);

Ref<IState> StorageStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<StorageState>(model, item);
}

std::vector<AssetUid> StorageStateConfig::GetConfigAssets() const {
  std::vector<AssetUid> assets = SetAssets({_clickClip, _storageViewReference});
  for (const AssetReference& effect : _upgradeEffects) AppendAssets(assets, {effect});
  return assets;
}

std::vector<std::string> StorageStateConfig::Validate() const {
  // An empty list passes; one or several unset effects give the same single message.
  if (std::ranges::any_of(_upgradeEffects, [](const AssetReference& effect) { return !effect.IsSet(); }))
    return {"_upgradeEffects: an upgrade effect is not set"};
  return {};
}

}  // namespace Tidewell
