/*
 * Puts a button on the screen that opens the popup of one storage kind. Creation builds the popup
 * model and its presenter and ties the click to it; destruction disposes of the presenter. The
 * view reference serves both as the listed asset and as the popup's template.
 */
#include "engine/canvas/controls/button.h"
#include "game/core/configs/asset_uid.h"
#include "game/economy/storage/popups/storage_popup.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

// A button that shows what a storage holds, away from its building.
class ShowStorageUiElement final : public SimpleUiElement, public IAssetsHolder {
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssets(assets, {_storageViewReference});
    return assets;
  }

  Task<> OnCreateElement() override {
    const auto popup = New<StoragePopupModel>();
    popup->StorageKind = _storageKind;
    _showPresenter = New<SimpleUiElementPresenter<StoragePopupModel>>(popup, _storageViewReference);
    // The handler holds the presenter itself, so a click doesn't read the member, which
    // destruction clears.
    EngineEvents() += _button->OnClick.Subscribe([presenter = _showPresenter] { presenter->ShowTarget(); });
    return SimpleUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    // Clearing the member first makes a second call do nothing.
    if (const auto presenter = std::exchange(_showPresenter, nullptr)) presenter->Dispose();
    return {};
  }

  Ref<Button> _button;
  StorageKind _storageKind;
  AssetReference _storageViewReference;
  Ref<IUiElementPresenter> _showPresenter;

  STORED(ShowStorageUiElement, SimpleUiElement, _button, _storageKind, _storageViewReference);
};

REGISTER_STORED(ShowStorageUiElement);

}  // namespace Tidewell
