/*
 * Runs the cafeteria building on the location: its flash state, its animation, the bubble above it
 * and the popups it opens. The state creates three presenters on entry and gives the popup
 * callbacks that fetch and cook orders through the energy factory module. ShowReadiness then runs
 * on entry and again on each change of orders or consumables, and picks the bubble and animation
 * from the current orders. Cooking goes through CookOrder, which grants energy only after the
 * module has processed the order. The stored config supplies the asset references, text keys and
 * flash state ids.
 */
#include "engine/animation/skeleton_animation.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/economy/energy/cafeteria/cafeteria_popup_model.h"
#include "game/economy/energy/cafeteria/energy_factory_module.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/tools/icon_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {

class CafeteriaLocationItemConfig final : public LocationItemConfig {
  STORED(CafeteriaLocationItemConfig, LocationItemConfig);
};

class CafeteriaView final : public ClickableView {
public:
  void TriggerIdle() const { Loop(_idleAnimation); }
  void TriggerReady() const { Loop(_readyAnimation); }

private:
  // Does nothing if the animation already plays, so repeated ShowReadiness calls do not restart
  // the loop from its first frame. A view without an animation, or with a blank name, is left as
  // it is.
  void Loop(const std::string& name) const {
    if (_animation && !IsBlank(name) && _animation->AnimationName() != name)
      _animation->State()->SetAnimation(0, name, true);
  }

  Ref<SkeletonAnimation> _animation;
  std::string _idleAnimation;
  std::string _readyAnimation;

  STORED(CafeteriaView, ClickableView, _animation, _idleAnimation, _readyAnimation);
};

class CafeteriaStateConfig final : public BaseStateConfig {
  // The state reads the private fields below directly.
  friend class CafeteriaState;

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  std::vector<AssetUid> GetConfigAssets() const override {
    // Holds every asset reference of this config; a new one has to be added here as well to be
    // reported.
    return SetAssets({_energyFactoryConfigReference, _cafeteriaPopupReference, _cafeteriaBubbleReference, _clickClip,
                      _energyTimeCostsConfigReference, _cafeteriaInfoPopupReference});
  }

  std::string _flashWorkingStateId = "producing";
  std::string _flashIdleStateId = "idle";
  AssetReference _energyFactoryConfigReference;
  AssetReference _cafeteriaPopupReference;
  AssetReference _cafeteriaInfoPopupReference;
  AssetReference _cafeteriaBubbleReference;
  AssetReference _clickClip;
  AssetReference _energyTimeCostsConfigReference;
  TextKey _selectInfoKey;
  TextKey _notEnoughIngredientInfoKey;
  TextKey _waitingInfoKey;
  TextKey _cookingInfoKey;
  TextKey _cookingRewardKey{"popup.cafeteria.reward"};

  STORED(CafeteriaStateConfig, BaseStateConfig, _flashWorkingStateId, _flashIdleStateId, _energyFactoryConfigReference,
         _cafeteriaPopupReference, _cafeteriaInfoPopupReference, _cafeteriaBubbleReference, _clickClip,
         _energyTimeCostsConfigReference, _selectInfoKey, _notEnoughIngredientInfoKey, _waitingInfoKey, _cookingInfoKey,
         _cookingRewardKey);
};

// The building in which goods are cooked into energy. A bubble shows while there is something to cook.
class CafeteriaState final : public BaseState<CafeteriaStateConfig, CafeteriaView> {
  // The flash state is chosen here from whether there are orders at all, ready or not, so it is
  // set before ShowReadiness first runs.
  Task<> OnPrepare() override {
    co_await BaseState::OnPrepare();
    const EnergyFactoryOrders orders = co_await GetOrders();
    Model()->SetFlashState(orders.empty() ? Config()._flashIdleStateId : Config()._flashWorkingStateId);
  }

  Task<> OnEnter() override {
    // Has to come first: ShowReadiness uses the bubble and its presenter, and OnClick the popup's.
    CreatePresenters();
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &CafeteriaState::OnClick);
    // Not awaited, so entering does not wait for the orders. The two subscriptions below repeat it
    // because readiness depends on the orders as well as on the goods the player holds.
    ShowReadiness().Forget();
    CompositeDisposable += Message::Cafeteria::Orders::Update::Subscribe(this, &CafeteriaState::ShowReadiness);
    CompositeDisposable += Message::Other::UpdateConsumables::Subscribe(this, &CafeteriaState::ShowReadiness);
    return {};
  }

  void OnExit() override { DisposeAll(_bubblePresenter, _popupPresenter, _infoPopupPresenter); }

  template <class TModel>
  static Ref<IUiElementPresenter> Present(const Ref<TModel>& model, const AssetReference& view) {
    return New<SimpleUiElementPresenter<TModel>>(model, view);
  }

  void CreatePresenters() {
    // Created before the popup, whose OnShowInfo captures this presenter by value.
    _infoPopupPresenter = Present(New<CafeteriaInfoPopupModel>(), Config()._cafeteriaInfoPopupReference);

    const auto popup = New<CafeteriaPopupModel>();
    popup->Orders = &GetOrders;
    // The uid is copied and CookOrder is static, so a cooking in progress does not need this state
    // to be still alive.
    popup->Cook = [uid = Model()->Uid()](CafeteriaCookRequest request) { return CookOrder(request, uid); };
    popup->OnShowInfo = [info = _infoPopupPresenter] { info->ShowTarget(); };
    popup->SelectInfoKey = Config()._selectInfoKey;
    popup->NotEnoughIngredientInfoKey = Config()._notEnoughIngredientInfoKey;
    popup->WaitingInfoKey = Config()._waitingInfoKey;
    popup->CookingInfoKey = Config()._cookingInfoKey;
    popup->CookingRewardKey = Config()._cookingRewardKey;
    _popupPresenter = Present(popup, Config()._cafeteriaPopupReference);

    const auto bubble = _bubble = New<IconBubbleModel>();
    bubble->OnClick = Bind(this, &CafeteriaState::OnClick);
    // The pivot is fetched once, when the lambda is made; each later call returns that same one.
    bubble->GetPivot = [top = _view->GetPivot(PivotType::Top)] { return top; };
    bubble->State = true;
    _bubblePresenter = Present(bubble, Config()._cafeteriaBubbleReference);
  }

  // Null when the session has no energy provider. GetOrders then yields an empty list and
  // CookOrder fails, so the building simply looks as if it had no orders.
  static Ref<IEnergyFactoryModule> Module() {
    const auto provider = Session::Provider::TryGet<IEnergyProvider>();
    return provider ? provider->GetEnergyFactoryModule() : nullptr;
  }

  static Task<EnergyFactoryOrders> GetOrders() {
    const auto module = Module();
    co_return module ? co_await module->GetOrders() : EnergyFactoryOrders{};
  }

  // The parameters are taken by value because the coroutine still uses them after it has been
  // suspended in Process, when a caller's references could be gone.
  static Task<bool> CookOrder(CafeteriaCookRequest request, std::string itemUid) {
    const auto module = Module();
    // Everything below depends on this success: a false result means no effect, no energy and no
    // message.
    if (!module || !co_await module->Process(request.Order, request.SpendDiamondsConfirmed)) co_return false;
    // Read once cooked: an order that took the place of a wait that ran out during its payment is the one cooked.
    const int power = request.Order->Data.Power;

    const auto energy = Global::Config::Consumable::GetEnergyConfig();
    const EffectUtility::Attachments reward{New<ItemConsumableAttachment>(energy, power)};
    // RewardsDelay holds back only the effect; the command below starts without it. For an order
    // of power 25, the effect, the grant and the message all carry 25.
    EffectUtility::CreateOverlayConsumableEffects(request.RewardPosition, reward, request.RewardsDelay);
    AddConsumablesCommand{
        .Consumables = {{energy, power}}, .SourceActionName = "cafeteria_create_item", .SourceObjectName = itemUid}
        .Execute()
        .Forget();
    Message::Cafeteria::Take::Publish(power);
    co_return true;
  }

  Task<> ShowReadiness() {
    const EnergyFactoryOrders orders = co_await GetOrders();
    // The state may have been left while the orders were being fetched, and OnExit has then
    // disposed of the presenters used below.
    if (!IsEntered()) co_return;
    // The first ready order in list order wins: with a waiting order followed by two ready ones,
    // the bubble shows the second order's dish.
    if (const auto ready = std::ranges::find_if(orders, &IEnergyFactoryOrderModel::IsReady); ready != orders.end()) {
      // Set on the model before the presenter shows and updates its target, so that the bubble is
      // drawn with this dish and not with one from an earlier call.
      _bubble->OverrideSprite = (*ready)->DishPicture;  // The dish that the player would cook first.
      _bubblePresenter->ShowTarget();
      _bubblePresenter->UpdateTarget();
      _view->TriggerReady();
      co_return;
    }
    // Nothing is ready. Orders that wait or lack ingredients give the working flash state and the
    // idle loop; an empty list gives the idle flash state and leaves the animation as it was.
    _bubblePresenter->HideTarget();
    Model()->SetFlashState(orders.empty() ? Config()._flashIdleStateId : Config()._flashWorkingStateId);
    if (!orders.empty()) _view->TriggerIdle();
  }

  // Shared by the building and its bubble, so a click on either opens the same popup.
  void OnClick() {
    PlaySound(Config()._clickClip);
    if (_popupPresenter) _popupPresenter->ShowTarget();
  }

  Ref<IUiElementPresenter> _popupPresenter;
  Ref<IUiElementPresenter> _infoPopupPresenter;
  Ref<IUiElementPresenter> _bubblePresenter;
  // The same model that the bubble's presenter was given, kept so that ShowReadiness can change
  // its picture.
  Ref<IconBubbleModel> _bubble;
};

// Defined down here because MakeState needs the complete CafeteriaState, which is declared after
// the config.
Ref<IState> CafeteriaStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<CafeteriaState>(model, item);
}

REGISTER_CHECKED_STORED(CafeteriaLocationItemConfig);
REGISTER_STORED(CafeteriaView);
REGISTER_STORED(CafeteriaStateConfig);

}  // namespace Tidewell
