/*
 * Stands in for an item with a view chosen by its size and the kind of location, and opens an
 * explanatory dialog when tapped. OnPrepare picks that view instead of the config's ViewReference,
 * OnEnter builds the dialog once and subscribes to taps, OnClick shows it and OnExit disposes it.
 * A tap runs no exit actions, so it does not move the item into another state.
 */
#include "base/text/format.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/base_state.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"

namespace Tidewell {

// The state of a placeholder: a view of the missing item's size, which explains itself when it is tapped.
class DummyStateConfig final : public BaseStateConfig {
public:
  std::vector<std::string> Validate() const;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  // Empty for a kind of location that has no placeholders.
  AssetReference GetViewReference(int size, LocationType locationType) const {
    // Both kinds of expedition share one prefab, whatever the size.
    if (locationType == LocationType::PermanentExpedition || locationType == LocationType::TemporaryExpedition)
      return _expeditionPrefabReference;
    if (locationType != LocationType::Town && locationType != LocationType::EcoPark) return {};
    // Sizes 2, 3 and 4 have views of their own and the rest fall back to the smallest: in Town a
    // size of 3 gives _size3x3, while 1 or 5 gives _size1x1.
    return size == 2 ? _size2x2 : size == 3 ? _size3x3 : size == 4 ? _size4x4 : _size1x1;
  }

  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& PopupReference() const { return _popupReference; }
  const std::string& HeaderTextKey() const { return _headerTextKey; }
  const std::string& MessageTextKey() const { return _messageTextKey; }

private:
  std::vector<AssetUid> GetConfigAssets() const override {
    return SetAssets({_size1x1, _size2x2, _size3x3, _size4x4, _expeditionPrefabReference, _clickClip, _popupReference});
  }

  AssetReference _size1x1;
  AssetReference _size2x2;
  AssetReference _size3x3;
  AssetReference _size4x4;
  AssetReference _expeditionPrefabReference;
  AssetReference _clickClip;
  AssetReference _popupReference;
  TextKey _headerTextKey;
  TextKey _messageTextKey;

  STORED(DummyStateConfig, BaseStateConfig, _size1x1, _size2x2, _size3x3, _size4x4, _expeditionPrefabReference,
         _clickClip, _popupReference, _headerTextKey, _messageTextKey);
};

class DummyState final : public BaseState<DummyStateConfig> {
  Task<> OnPrepare() override {
    // When the current location is not known, the item is treated as standing in Town, so a view
    // can still be chosen by size.
    const LocationType locationType = LocationUtility::GetCurrentLocationType().value_or(LocationType::Town);
    // The X dimension alone decides the size, so an item of 3 by 2 cells gets the 3x3 view.
    _view = co_await CreateView<ClickableView>(Config().GetViewReference(Parent()->Dimensions().X, locationType));
  }

  Task<> OnEnter() override {
    const auto dialog = New<ConfirmDialogPopupModel>();
    dialog->HeaderTextKey = Config().HeaderTextKey();
    dialog->MessageTextKey = Config().MessageTextKey();
    // The text is made once, on entering, so cheats switched on later do not add it until the
    // state is entered again.
    if (CheatUtility::IsCheatEnabled()) dialog->InfoText = Format("Uid: {}.{}", Model()->Uid(), Model()->State());
    _popupPresenter = New<SimpleUiElementPresenter<ConfirmDialogPopupModel>>(dialog, Config().PopupReference());
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &DummyState::OnClick);
    return {};
  }

  void OnExit() override {
    // Exit can also reach a state that was never entered, which has no dialog to dispose.
    if (const auto popup = std::exchange(_popupPresenter, nullptr)) popup->Dispose();
  }

  void OnClick() {
    PlaySound(Config().ClickClip());
    if (_popupPresenter) _popupPresenter->ShowTarget();
  }

  Ref<IUiElementPresenter> _popupPresenter;
};

REGISTER_CHECKED_STORED(DummyStateConfig);

Ref<IState> DummyStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<DummyState>(model, item);
}

std::vector<std::string> DummyStateConfig::Validate() const {
  std::vector<std::string> problems;
  // Each name is the text that the message shows, so it has to follow its field when that is
  // renamed.
  const std::pair<const char*, const AssetReference*> references[] = {
      {"_size1x1", &_size1x1}, {"_size2x2", &_size2x2},     {"_size3x3", &_size3x3},
      {"_size4x4", &_size4x4}, {"_clickClip", &_clickClip}, {"_popupReference", &_popupReference}};
  // Goes through the whole list and does not stop at the first gap, so one run reports every unset
  // reference in it, for example "_size3x3 is not set".
  for (const auto& [name, reference] : references)
    if (!reference->IsSet()) problems.push_back(std::string(name) + " is not set");
  return problems;
}

}  // namespace Tidewell
