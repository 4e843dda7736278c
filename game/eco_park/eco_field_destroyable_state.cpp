#include "game/eco_park/eco_field_destroyable_state.h"

#include "engine/canvas/canvas.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_service.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(EcoFieldDestroyableStateConfig);
REGISTER_STORED(EcoFieldBubble);

namespace {

// The point just over the top of the ready bubble as it stands on the screen, where the field's own bubble points: the
// two then stand one over the other, and the tail of the upper one does not run across the lower one to the item.
// Without the ready bubble on the screen, the item's own top.
class OverBubblePivot final : public virtual IPivot {
public:
  OverBubblePivot(std::function<Ref<IPivot>()> itemTop, Ref<IUiElementModel> below)
      : _itemTop(std::move(itemTop)), _below(std::move(below)) {}

  // While the item has its top.
  bool IsThere() const { return _itemTop() != nullptr; }

  PivotType GetPivotType() const override { return PivotType::Top; }
  Ref<SceneObject> RootGameObject() const override { return _itemTop()->RootGameObject(); }

  Vector3 WorldPosition() const override {
    const Vector3 top = _itemTop()->WorldPosition();
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto cameras = Session::Service::TryGet<ICameraService>();
    const auto container = cameras ? cameras->Container() : nullptr;
    const auto camera = container ? container->WorldCamera() : nullptr;
    const auto handler = ui && _below ? ui->TryGetElementHandler(_below) : nullptr;
    if (!handler || !handler->IsVisible() || !camera) return top;
    const auto element = handler->View();
    const auto rect = element ? element->ScreenRect() : nullptr;
    const auto canvas = rect ? Canvas::Of(*rect->Owner()) : nullptr;
    if (!canvas) return top;
    const Affine toScreen = canvas->RootCanvas()->WorldToScreenTransform();
    const Affine& pose = rect->Owner()->LocalToWorld();
    const Rect local = rect->LocalRect();
    const Vector2 a = toScreen.ApplyToPoint(pose.ApplyToPoint({local.X, local.Y, 0})).XY();
    const Vector2 b = toScreen.ApplyToPoint(pose.ApplyToPoint({local.Max().X, local.Max().Y, 0})).XY();
    // The screen's measure runs up from its foot.
    const Vector3 onScreen = camera->WorldToScreenPoint(top);
    const float over = std::max(a.Y, b.Y);
    if (over <= onScreen.Y) return top;
    return camera->ScreenToWorldPoint({(a.X + b.X) / 2, over, onScreen.Z});
  }

private:
  std::function<Ref<IPivot>()> _itemTop;
  Ref<IUiElementModel> _below;
};

}  // namespace

void EcoFieldBubble::OnShow() {
  ClickableBubble::OnShow();
  EngineEvents() += ShowWhileHeld<InfoTooltipModel>(*this, [](InfoTooltipModel& tooltip) {
    tooltip.DescriptionKey = [] { return std::string(TOOLTIP_TEXT); };
    tooltip.ShowArrows = true;
  });
}

std::vector<std::string> EcoFieldDestroyableStateConfig::Validate() const {
  std::vector<std::string> errors;
  if (!_attachmentContainer) errors.emplace_back("_attachmentContainer: not set");
  if (!_clickClip.IsSet()) errors.emplace_back("_clickClip: not set");
  return errors;
}

Ref<IState> EcoFieldDestroyableStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<EcoFieldDestroyableState>(model, item);
}

std::vector<Ref<BaseAttachment>> EcoFieldDestroyableState::GetAttachments() {
  const auto& container = Config().AttachmentContainer();
  return container ? container->GetAttachments() : std::vector<Ref<BaseAttachment>>{};
}

Task<> EcoFieldDestroyableState::OnEnter() {
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &EcoFieldDestroyableState::OnViewClick);

  const auto ready = CreateCompleteBuildBubble();
  _completeBuildBubble = New<SimpleUiElementPresenter<CompleteBuildBubbleModel>>(ready);
  _ecoFieldBubblePresenter = New<BaseBubblePresenter>(CreateEcoFieldBubbleModel(ready));
  _completeBuildBubble->ShowTarget();
  return {};
}

Ref<CompleteBuildBubbleModel> EcoFieldDestroyableState::CreateCompleteBuildBubble() {
  const auto ready = NewBubbleModel<CompleteBuildBubbleModel>(_view, PivotType::Center, Model()->Uid());
  ready->ShowCheckmark = true;
  // Clearing asks for nothing: the bubble says so, so that its hammer is not read as a price still to be named.
  ready->DescriptionKey = std::string(CLEAR_TEXT);
  ready->OnClick = Bind(this, &EcoFieldDestroyableState::OnViewClick);
  return ready;
}

// It stands over the ready bubble, whose model it keeps an eye on.
Ref<EcoFieldBubbleModel> EcoFieldDestroyableState::CreateEcoFieldBubbleModel(
    const Ref<CompleteBuildBubbleModel>& ready) {
  const auto clear = NewBubbleModel<EcoFieldBubbleModel>(_view, PivotType::Top, Model()->Uid());
  const auto overReady = New<OverBubblePivot>(clear->GetPivot, ready);
  clear->GetPivot = [overReady]() -> Ref<IPivot> { return overReady->IsThere() ? overReady : nullptr; };
  clear->OnClick = Bind(this, &EcoFieldDestroyableState::Destroy);
  return clear;
}

void EcoFieldDestroyableState::OnViewClick() {
  if (_isCleared) return;
  PlaySound(Config().ClickClip());
  if (_ecoFieldBubblePresenter) _ecoFieldBubblePresenter->ShowTarget();
}

void EcoFieldDestroyableState::Destroy() {
  // The bubble can be tapped twice before it has gone: the field pays once.
  if (_isCleared || !IsEntered()) return;
  _isCleared = true;
  const Ref<EcoFieldDestroyableState> self(this);
  if (const auto item = Parent()) RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
  if (const auto& container = Config().AttachmentContainer()) ProcessAttachments(container, "destroy");
}

void EcoFieldDestroyableState::OnExit() { DisposeAll(_completeBuildBubble, _ecoFieldBubblePresenter); }

}  // namespace Tidewell
