/*
 * Gives a map item a tap that runs the command asking about closing the map, whether the tap lands
 * on the item or on an optional bubble above it. The config holds the text keys and the bubble's
 * view, and its CreateState makes the state that does the work. On entering, the state listens to
 * the view, builds the bubble if one is set and then shows or hides it with the item's visibility,
 * until OnExit disposes of it.
 */
#include <algorithm>

#include "game/location/lifecycle/try_close_location_map_command.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

// The way off an event location's map: a tap asks whether to close it. Elsewhere a tap does nothing.
class CloseLocationStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_bubbleViewReference}); }

  const std::string& HeaderLocalizationKey() const { return _headerLocalizationKey; }
  const std::string& DescriptionLocalizationKey() const { return _descriptionLocalizationKey; }
  const std::string& OkButtonLocalizationKey() const { return _okButtonLocalizationKey; }
  const std::string& CancelButtonLocalizationKey() const { return _cancelButtonLocalizationKey; }
  const AssetReference& BubbleViewReference() const { return _bubbleViewReference; }

private:
  std::string _headerLocalizationKey;
  std::string _descriptionLocalizationKey;
  std::string _okButtonLocalizationKey;
  std::string _cancelButtonLocalizationKey;
  AssetReference _bubbleViewReference;  // Unset: no bubble.

  STORED(CloseLocationStateConfig, BaseStateConfig, _headerLocalizationKey, _descriptionLocalizationKey,
         _okButtonLocalizationKey, _cancelButtonLocalizationKey, _bubbleViewReference);
};

class CloseLocationState final : public BaseState<CloseLocationStateConfig> {
  Task<> OnEnter() override {
    _clicks = _view->ClickEvent().Subscribe(this, &CloseLocationState::OnClick);
    // The click subscription comes before this return, so an item without a bubble still answers
    // taps. Everything below serves the bubble alone.
    if (!Config().BubbleViewReference().IsSet()) return {};
    const auto bubble = NewBubbleModel<ClickableBubbleModel>(_view, PivotType::Top, Model()->Uid());
    bubble->OnClick = Bind(this, &CloseLocationState::OnClick);
    _bubblePresenter = New<SimpleUiElementPresenter<ClickableBubbleModel>>(bubble, Config().BubbleViewReference());
    // One message carries a list of items, so the handler looks for its own by ItemId and ignores
    // an update that doesn't name it.
    CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(
        this, [this](const Message::LocationItem::UpdateVisibility& update) {
          const auto found = std::ranges::find_if(update.Items, [&](const Ref<ILocationItem>& item) {
            return item && item->Model() && item->Model()->ItemId() == Model()->ItemId();
          });
          if (found == update.Items.end() || !_bubblePresenter) return;
          // Partial visibility counts as hidden: at an alpha of 0.5 the bubble goes, and it comes
          // back once the alpha reaches 1.
          if ((*found)->VisibleAlpha() >= 1)
            _bubblePresenter->ShowTarget();
          else
            _bubblePresenter->HideTarget();
        });
    // The subscription reports later changes only, so an item that is fully visible on entering
    // needs this check to get its bubble without waiting for an update.
    if (VisibleAlpha() >= 1) _bubblePresenter->ShowTarget();
    return {};
  }

  void OnExit() override {
    _clicks = {};
    DisposeAll(_bubblePresenter);
  }

  void OnClick() const {
    // Runs detached: the handler neither waits for the command nor sees its outcome, and the state
    // itself doesn't exit here.
    TryCloseLocationMapCommand{.DescriptionKey = Config().DescriptionLocalizationKey(),
                               .ConfirmButtonKey = Config().OkButtonLocalizationKey(),
                               .CancelButtonKey = Config().CancelButtonLocalizationKey(),
                               .HeaderKey = Config().HeaderLocalizationKey()}
        .Execute()
        .Forget();
  }

  Ref<IUiElementPresenter> _bubblePresenter;
  Subscription _clicks;
};

REGISTER_STORED(CloseLocationStateConfig);

Ref<IState> CloseLocationStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<CloseLocationState>(model, item);
}

}  // namespace Tidewell
