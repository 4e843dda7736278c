/*
 * Lets the player collect a decoration from the map with one tap on the item or on its optional
 * bubble. OnPrepare creates the view and loads the decoration's config, and OnEnter wires up the
 * taps and ties the bubble to the item's visibility. The first tap that finds a loaded decoration
 * adds it to the player's consumables, announces it, shows a reward popup and sends the state to
 * its Collected exit.
 */
#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "game/core/processes/context.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/rewards/popups/reward_notice_popups.h"

namespace Tidewell {

enum class CollectableDecorItemExitPoints { Collected };

// Something on the map that the player takes home: a decoration goes into storage, where the shop places it.
class CollectableDecorItemStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override {
    return SetAssets({_locationItemConfigReference, _collectBubbleViewReference});
  }

  const AssetReference& LocationItemConfigReference() const { return _locationItemConfigReference; }
  int Count() const { return _count; }
  const AssetReference& CollectBubbleViewReference() const { return _collectBubbleViewReference; }

  // Gathers every problem instead of stopping at the first, so a config with neither a reference
  // nor a count reports both. An empty list means that nothing was found.
  std::vector<std::string> Validate() const {
    std::vector<std::string> problems;
    if (!_locationItemConfigReference.IsSet())
      problems.emplace_back("_locationItemConfigReference: nothing to collect");
    if (_count <= 0) problems.emplace_back("_count: a collected decoration gives at least 1");
    return problems;
  }

private:
  AssetReference _locationItemConfigReference;
  // The default of 0 fails Validate, so a config has to state its count.
  int _count = 0;
  AssetReference _collectBubbleViewReference;  // Unset: taps on the item alone.

  STORED(CollectableDecorItemStateConfig, BaseStateConfig, _locationItemConfigReference, _count,
         _collectBubbleViewReference);
};

class CollectableDecorItemState final : public BaseState<CollectableDecorItemStateConfig> {
  Task<> OnPrepare() override {
    _view = co_await CreateView<ClickableView>(Config().ViewReference());
    // A missing decoration leaves the item to taps that give nothing; one of another kind is a content fault.
    const Ref<Object> decoration = co_await TryLoad<Object>(Config().LocationItemConfigReference());
    // The cast gives null both for a missing asset and for one of another type. The test below
    // tells them apart by the loaded object: null passes quietly, a wrong type throws.
    _locationItemConfig = As<ILocationItemConfig>(decoration);
    if (decoration && !_locationItemConfig)
      throw InvalidCastError(Format("{}: what it gives, {}, is no location item", Model()->Uid(),
                                    Config().LocationItemConfigReference().AssetGuid()));
  }

  Task<> OnEnter() override {
    if (Config().CollectBubbleViewReference().IsSet()) {
      const auto bubble = NewBubbleModel<ClickableBubbleModel>(_view, PivotType::Top, Model()->Uid());
      bubble->OnClick = Bind(this, &CollectableDecorItemState::OnClick);
      _collectBubblePresenter =
          New<SimpleUiElementPresenter<ClickableBubbleModel>>(bubble, Config().CollectBubbleViewReference());
      // Covers an item that is fully visible already; later changes come through the subscription
      // below.
      if (VisibleAlpha() >= 1) _collectBubblePresenter->ShowTarget();
    }
    // Subscribed with or without a bubble; without one, the handler finds no presenter and
    // returns.
    CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(
        this,
        [this](const Message::LocationItem::UpdateVisibility& update) {
          const auto found = std::ranges::find_if(update.Items, [&](const Ref<ILocationItem>& item) {
            return item && item->Model() && item->Model()->ItemId() == Model()->ItemId();
          });
          // The test for _isCollected keeps a visibility update from bringing the bubble back
          // between the tap and the exit.
          if (found == update.Items.end() || !_collectBubblePresenter || _isCollected) return;
          if ((*found)->VisibleAlpha() >= 1)
            _collectBubblePresenter->ShowTarget();
          else
            _collectBubblePresenter->HideTarget();
        },
        0);
    _clicks = _view->ClickEvent().Subscribe(this, &CollectableDecorItemState::OnClick);
    return {};
  }

  void OnExit() override {
    _clicks = {};
    DisposeAll(_collectBubblePresenter);
  }

  // Once: the state stays until its next state is ready, and a second tap meanwhile must give nothing.
  void OnClick() {
    if (_isCollected || !_locationItemConfig) return;
    // Set before anything is given, so a further tap during the steps below already stops at the
    // check above.
    _isCollected = true;
    // Hidden at once, since the presenter itself is disposed of only in OnExit, which may come
    // later.
    HideAll(_collectBubblePresenter);
    CollectDecor();
    InvokeExit(CollectableDecorItemExitPoints::Collected);
  }

  void CollectDecor() const {
    // The decoration's own uid serves as the uid of the consumable, wrapped in a config made on
    // the spot. With a count of 3, the player gets three under that uid and the popup shows 3 as
    // well.
    const std::string& uid = _locationItemConfig->Uid();
    AddConsumablesCommand{.Consumables = {{New<TemporaryConsumableConfig>(uid), Config().Count()}},
                          .LocationUid = GetContext() ? GetContext()->LocationUid() : "",
                          .SourceActionName = "location_item"}
        .Execute()
        .Forget();
    const auto product = _locationItemConfig->TryGetTrait<IShopProductTrait>();
    const auto popup = New<DecorRewardPopupModel>();
    // The icon comes from the shop trait, so a decoration without that trait gets a popup with no
    // sprite.
    popup->RewardSprite = product ? product->Icon() : nullptr;
    popup->Count = Config().Count();
    // Sent right after the add command is started; that command is not awaited, so a listener
    // can't count on its having finished.
    Message::LocationItem::Given::Publish(uid);
    ShowElementCommand(popup, true).Execute().Forget();
  }

  Ref<IUiElementPresenter> _collectBubblePresenter;
  Ref<ILocationItemConfig> _locationItemConfig;
  Subscription _clicks;
  // Never reset here: one state object gives its decoration once.
  bool _isCollected = false;
};

REGISTER_CHECKED_STORED(CollectableDecorItemStateConfig);

Ref<IState> CollectableDecorItemStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<CollectableDecorItemState>(model, item);
}

}  // namespace Tidewell
