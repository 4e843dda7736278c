#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/collections/lists.h"
#include "game/core/scene/renderer_controller.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/storage/hud/storage_notification.h"
#include "game/economy/storage/popups/storage_popup.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/economy/tools/tool_holder.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_service.h"
#include "game/location/lifecycle/location_type.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/pier/pier_views.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/view.h"
#include "game/profile/state/state_messages.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

// One storage's place in the notifier.
struct StorageNotifierCard final : virtual Object {
  Ref<StorageNotification> _notification;
  Ref<SceneObject> _anchor;
  StorageKind _storageKind;
  AssetReference _storageViewReference;  // The popup's template.
  Ref<BaseLocationItemConfig> _storageLocationItemConfig;

  // Its storage's levels; null for a storage without settings.
  Task<Ref<StorageUpgradesConfig>> LoadStorageUpgradesConfig() const {
    const auto settings = co_await StorageUtility::GetStorageConfigsContainer(_storageKind);
    co_return settings ? settings->GetStorageUpgradesConfig() : nullptr;
  }

  bool Displayed = false;  // From the start of the slide in to the end of the slide out.
  bool IsLeaving = false;
  TimeSpan DisplayEnd{};

  STORED(StorageNotifierCard, Object, _notification, _anchor, _storageKind, _storageViewReference,
         _storageLocationItemConfig);
};

// Slides a storage's card in whenever its goods change, and out again a while later. A card follows its anchor, which
// is laid out under the display root while the card shows and under the hiding root while it comes and goes.
class StorageNotifier final : public SimpleUiElement {
  using Card = StorageNotifierCard;

  Task<> OnCreateElement() override {
    co_await SimpleUiElement::OnCreateElement();
    Start().Forget();
  }

  Task<> Start() {
    for (const auto& card : _cards) card->_notification->Owner()->SetActive(false);
    for (const auto& card : _cards) {
      const auto upgrades = co_await card->LoadStorageUpgradesConfig().WithToken(Token());
      const auto model = New<StorageNotificationModel>();
      model->StorageKind = card->_storageKind;
      if (card->_storageLocationItemConfig) model->StorageUid = card->_storageLocationItemConfig->Uid();
      model->StorageUpgradesConfig = upgrades;
      model->ShowStoragePopup =
          Bind(this, [this, view = card->_storageViewReference](const Ref<StoragePopupModel>& popup) {
            ShowElementCommand(popup, true, view).Execute().Forget();
            HideCards();
          });
      card->_notification->Initialize(model).Forget();
    }
    EngineEvents() += Message::Other::UpdateConsumables::Subscribe(this, &StorageNotifier::OnConsumablesChanged);
    EngineEvents() += Message::Ui::Element::PopupShown::Subscribe(this, &StorageNotifier::HideCards);
    EngineEvents() += Message::State::StorageUpgraded::Subscribe(
        this, [this](const Message::State::StorageUpgraded& upgraded) { ShowUpgraded(upgraded.StorageKind).Forget(); });
  }

  // An enlarged storage shows its new room on its card, once the popups that the upgrade was made in have closed. A
  // popup that is still open a while later (one that the player opened meanwhile) is let be: the card then does not
  // come over it.
  Task<> ShowUpgraded(StorageKind kind) {
    const TimeSpan giveUp = Time::GameTime() + UPGRADE_WAIT;
    while (IsPopupOpen() && Time::GameTime() < giveUp) co_await NextFrame(Token());
    if (IsPopupOpen()) co_return;
    for (const auto& card : _cards)
      if (card->_storageKind.Intersect(kind)) ShowCard(card).Forget();
  }

  // A card lies over the map beside whatever popup is open, where it would read as part of that popup.
  static bool IsPopupOpen() {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    const auto queue = elements ? elements->DefaultQueue() : nullptr;
    return queue && queue->ActiveElement();
  }

  void HideCards() {
    for (const auto& card : _cards) HideCard(card).Forget();
  }

  // Materials that are bought only to be used up at once do not count as a change.
  void OnConsumablesChanged(const Message::Other::UpdateConsumables& update) {
    const ConsumableChangeReasonType reason = update.Reason.ReasonType;
    if (reason == ConsumableChangeReasonType::StorageUpgradeOnlyByDiamonds || IsPopupOpen()) return;
    for (const auto& change : update.Consumables) {
      if (reason == ConsumableChangeReasonType::StorageUpgrade && change.PreviousCount == 0) continue;
      for (const auto& card : _cards)
        if (card->_notification->Stores(change.Config)) ShowCard(card).Forget();
    }
  }

  Task<> ShowCard(Ref<Card> card) {
    card->DisplayEnd = Time::GameTime() + _displayDuration;
    if (std::exchange(card->Displayed, true)) co_return;

    co_await MoveAnchor(card, _hidingRoot);
    card->_notification->Owner()->SetPosition(card->_anchor->Position());
    card->_notification->Owner()->SetActive(true);
    const Task<> laidOut = MoveAnchor(card, _displayRoot);
    Message::Effect::Anchor::Updated::Publish();
    co_await laidOut;
    // The first card to come takes its place at once, out of sight beyond the edge, and slides in there.
    if (!KeepOffStayingBubbles(!AnyOtherShows(card))) {
      co_await HideCard(card);
      co_return;
    }
    co_await SlideCards();

    card->DisplayEnd = Time::GameTime() + _displayDuration;
    while (card->Displayed && Time::GameTime() <= card->DisplayEnd) {
      co_await NextFrame(Token());
      if (card->Displayed && !card->IsLeaving && !KeepOffStayingBubbles(false)) HideCards();
    }
    co_await HideCard(card);
  }

  bool AnyOtherShows(const Ref<Card>& card) const {
    return std::ranges::any_of(
        _cards, [&](const Ref<Card>& other) { return other != card && other->Displayed && !other->IsLeaving; });
  }

  // The bubbles that stay where they follow, as a factory's panel that the player works in, do not make way: the cards
  // move up or down along the edge, the shortest way, to stand clear of them and of the screen's buttons, and back to
  // their place once they can. With no such way the cards go, rather than take the taps meant for the panel. Says
  // whether they stand clear. Asked at every frame a card shows, once for all of them.
  bool KeepOffStayingBubbles(bool atOnce) {
    if (_placedAtFrame == Time::FrameCount() && !atOnce) return _standsClear;
    _placedAtFrame = Time::FrameCount();
    const auto rect = Owner()->GetRect();
    const auto canvas = Canvas::Of(*Owner());
    if (!rect || !canvas) return _standsClear = true;
    if (!_restPosition) _restPosition = rect->AnchoredPosition();
    const auto root = canvas->RootCanvas();
    const float scale = root->ScaleFactor();
    const Affine toScreen = root->WorldToScreenTransform();
    // Where the cards that show stand laid out, in pixels, as if the notifier stood in its own place.
    std::optional<Rect> column;
    for (const auto& card : _cards) {
      if (!card->Displayed || card->IsLeaving) continue;
      const auto anchor = card->_anchor->GetRect();
      if (!anchor) continue;
      const Rect local = anchor->LocalRect();
      const Affine& pose = card->_anchor->LocalToWorld();
      const Vector2 a = toScreen.ApplyToPoint(pose.ApplyToPoint({local.X, local.Y, 0})).XY();
      const Vector2 b = toScreen.ApplyToPoint(pose.ApplyToPoint({local.Max().X, local.Max().Y, 0})).XY();
      const Rect onScreen =
          Rect::FromMinMax({std::min(a.X, b.X), std::min(a.Y, b.Y)}, {std::max(a.X, b.X), std::max(a.Y, b.Y)});
      column = column ? column->Union(onScreen) : onScreen;
    }
    if (!column) return _standsClear = true;
    // The screen's measure runs up from its foot, as the layout's does.
    const float held = (rect->AnchoredPosition().Y - _restPosition->Y) * scale;
    column->Y -= held;

    std::vector<Rect> staying = UiElementCore::StayingOnScreen();
    AddRange(staying, WorkedItemsOnScreen());
    AddRange(staying, TappedPlacesOnScreen());
    const float gap = InterfaceEdge::CLEARANCE_GAP * scale;
    const Rect screen = Screen::Area();
    const auto standsClear = [&](float up) {
      const Rect moved{column->X, column->Y + up, column->Width, column->Height};
      const Rect grown{moved.X - gap + 0.5f, moved.Y - gap + 0.5f, moved.Width + 2 * gap - 1,
                       moved.Height + 2 * gap - 1};
      if (std::ranges::any_of(staying, [&](const Rect& part) { return grown.Overlaps(part); })) return false;
      if (up == 0) return true;  // Its own place is the content's to choose.
      return moved.Y >= screen.Y + gap && moved.Max().Y <= screen.Max().Y - gap &&
             InterfaceEdge::CoveredArea(moved, PassingEdges::Ignored) == 0 &&
             InterfaceEdge::ClearanceShift(moved, {gap, gap}, PassingEdges::Ignored).Y == 0;
    };
    // The shortest way clear ends just the gap beyond one of those parts, or it is none at all.
    std::vector<float> ways{0};
    for (const Rect& part : staying) {
      ways.push_back(part.Max().Y + gap - column->Y);
      ways.push_back(part.Y - gap - column->Max().Y);
    }
    std::ranges::sort(ways, [](float a, float b) { return std::abs(a) < std::abs(b); });
    const auto way = std::ranges::find_if(ways, standsClear);
    _standsClear = way != ways.end();
    const float target = _restPosition->Y + (_standsClear ? *way : 0) / scale;
    const float heading = Alive(_holdOff) ? _heldAt : rect->AnchoredPosition().Y;
    if (std::abs(target - heading) < 0.5f) return _standsClear;
    if (Alive(_holdOff)) _holdOff->Kill();
    _heldAt = target;
    if (atOnce)
      rect->SetAnchoredPosition({rect->AnchoredPosition().X, target});
    else
      _holdOff = Tweens::AnchorPosY(rect, target, _moveDuration);
    return _standsClear;
  }

  // The items that the player sweeps the tools of a bubble over, a bubble that a tap on them opened, as their art
  // stands on the screen in pixels: the coop whose hens the basket and the feed of its picker go over, the field that
  // the sickle cuts. The cards keep off them as off the bubbles, for the player is looking there. A factory stands
  // under its own panel, whose products are dropped into its queue: the cards keep off the panel alone.
  //
  // On an island the player clears obstacle after obstacle with taps, and every bubble there stands over something to
  // tap next: the obstacle whose cost shows, its neighbours, a chest. The cards keep off all of them, lest a tap meant
  // for the next obstacle open the barn.
  static std::vector<Rect> WorkedItemsOnScreen() {
    std::vector<Rect> items;
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    const auto cameras = Session::Service::TryGet<ICameraService>();
    const auto container = cameras ? cameras->Container() : nullptr;
    const auto camera = container ? container->WorldCamera() : nullptr;
    if (!elements || !camera) return items;
    const bool tappedOneByOne = IsClearedByTaps(LocationUtility::GetCurrentLocationType());
    const auto worked = elements->GetHandlers([tappedOneByOne](const auto& handler) {
      return tappedOneByOne ? handler->RootType() == UiElementRootType::Bubble && handler->IsVisible()
                            : IsBubbleWorkedIn(*handler);
    });
    for (const auto& handler : worked) {
      const auto bubble = handler->View();
      if (!bubble || (!tappedOneByOne &&
                      std::ranges::none_of(bubble->GetSceneObject()->GetComponentsInChildren<ToolHolder>(),
                                           [](const auto& holder) {
                                             return HasFlag(holder->GetInteractionMask(), InteractionMask::Hover);
                                           })))
        continue;
      const auto pivot = handler->Model()->Pivot();
      const auto root = pivot ? pivot->RootGameObject() : nullptr;
      const auto view = Alive(root) ? root->GetComponent<IView>() : nullptr;
      const auto art = view ? view->GetRendererController() : nullptr;
      if (!art) continue;
      std::optional<Rect> drawn;
      for (const auto& renderer : art->Renderers()) {
        if (!renderer->IsVisible()) continue;
        const Rect bounds = renderer->Bounds();
        const Vector2 a = camera->WorldToScreenPoint({bounds.X, bounds.Y, 0}).XY();
        const Vector2 b = camera->WorldToScreenPoint({bounds.Max().X, bounds.Max().Y, 0}).XY();
        const Rect onScreen =
            Rect::FromMinMax({std::min(a.X, b.X), std::min(a.Y, b.Y)}, {std::max(a.X, b.X), std::max(a.Y, b.Y)});
        drawn = drawn ? drawn->Union(onScreen) : onScreen;
      }
      if (drawn) items.push_back(*drawn);
    }
    return items;
  }

  // The town's places that a player taps to trade, often right after the collect that brought a card: the pier's
  // notice board with its orders, and the market's stall with the basket that stands over it. A card over them would
  // take that tap and open its storage; a bubble slid aside for the card would leave its place to the card all the
  // same. The cards keep off them, and off the basket where it follows its stall, in pixels.
  static std::vector<Rect> TappedPlacesOnScreen() {
    std::vector<Rect> places;
    const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
    const auto cameras = Session::Service::TryGet<ICameraService>();
    const auto container = cameras ? cameras->Container() : nullptr;
    const auto camera = container ? container->WorldCamera() : nullptr;
    if (!provider || !camera) return places;
    const Rect screen = Screen::Area();
    const auto onScreen = [&](const Rect& bounds) {
      const Vector2 a = camera->WorldToScreenPoint({bounds.X, bounds.Y, 0}).XY();
      const Vector2 b = camera->WorldToScreenPoint({bounds.Max().X, bounds.Max().Y, 0}).XY();
      return Rect::FromMinMax({std::min(a.X, b.X), std::min(a.Y, b.Y)}, {std::max(a.X, b.X), std::max(a.Y, b.Y)});
    };
    const auto keepOff = [&](const Rect& rect) {
      if (rect.Overlaps(screen)) places.push_back(rect);
    };
    for (const auto& pier : provider->GetLocationItemsByKind("pier"))
      if (const auto view = As<PierView>(LiveViewOf(*pier)))
        if (const auto board = view->BoardBounds()) keepOff(onScreen(*board));
    std::vector<Ref<IView>> markets;
    for (const auto& market : provider->GetLocationItemsByKind("market")) {
      const Ref<IView> view = LiveViewOf(*market);
      const auto art = view ? view->GetRendererController() : nullptr;
      if (!art) continue;
      markets.push_back(view);
      std::optional<Rect> drawn;
      for (const auto& renderer : art->Renderers())
        if (renderer->IsVisible())
          drawn = drawn ? drawn->Union(onScreen(renderer->Bounds())) : onScreen(renderer->Bounds());
      if (drawn) keepOff(*drawn);
    }
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    if (markets.empty() || !elements) return places;
    const auto baskets = elements->GetHandlers([&](const Ref<IUiElementHandler>& handler) {
      if (handler->RootType() != UiElementRootType::Bubble || !handler->IsVisible()) return false;
      const auto pivot = handler->Model() ? handler->Model()->Pivot() : nullptr;
      const auto root = pivot ? pivot->RootGameObject() : nullptr;
      const auto view = Alive(root) ? root->GetComponent<IView>() : nullptr;
      return view && std::ranges::find(markets, view) != markets.end();
    });
    for (const auto& handler : baskets) {
      const auto bubble = handler->View();
      const auto rect = bubble ? bubble->ScreenRect() : nullptr;
      const auto canvas = rect ? Canvas::Of(*rect->Owner()) : nullptr;
      const auto pivot = handler->Model()->Pivot();
      if (!canvas || !pivot) continue;
      const float scale = canvas->RootCanvas()->ScaleFactor();
      const Vector2 at = camera->WorldToScreenPoint(pivot->WorldPosition()).XY();
      const Rect local = rect->LocalRect();
      keepOff(Rect::FromMinMax(at + local.Min() * scale, at + local.Max() * scale));
    }
    return places;
  }

  static bool IsClearedByTaps(std::optional<LocationType> type) {
    return type == LocationType::PermanentExpedition || type == LocationType::TemporaryExpedition ||
           type == LocationType::Olympia;
  }

  Task<> HideCard(Ref<Card> card) {
    if (!card->Displayed || std::exchange(card->IsLeaving, true)) co_return;
    co_await MoveAnchor(card, _hidingRoot);
    co_await SlideCards();
    card->_notification->Owner()->SetActive(false);
    card->_anchor->SetParent(Owner());
    card->Displayed = card->IsLeaving = false;
  }

  // Ends once the layout has placed it.
  Task<> MoveAnchor(const Ref<Card>& card, const Ref<SceneObject>& root) const {
    card->_anchor->SetParent(root, KeepWorldPose::No);
    card->_anchor->SetAsLastSibling();
    return NextFrame(Token());
  }

  // Every card that shows goes to its anchor, so that the others close up as one leaves. They go within the notifier,
  // which may move meanwhile to keep them clear of a panel.
  Task<> SlideCards() const {
    for (const auto& card : _cards)
      if (card->Displayed)
        Tweens::LocalMove(card->_notification->Owner(), Owner()->InverseTransformPoint(card->_anchor->Position()),
                          _moveDuration);
    return Delay(FromSeconds(_moveDuration), Token());
  }

  static constexpr TimeSpan UPGRADE_WAIT = 5s;

  std::vector<Ref<Card>> _cards;
  TimeSpan _displayDuration = 8s;
  float _moveDuration = 0.5f;
  Ref<SceneObject> _displayRoot;
  Ref<SceneObject> _hidingRoot;

  std::optional<Vector2> _restPosition;  // Where the content puts the notifier, read when the first card comes.
  float _heldAt = 0;                     // Where it goes to keep the cards clear, as the content's position.
  Ref<Tween> _holdOff;
  int64_t _placedAtFrame = -1;
  bool _standsClear = true;

  STORED(StorageNotifier, SimpleUiElement, _cards, _displayDuration, _moveDuration, _displayRoot, _hidingRoot);
};

REGISTER_STORED(StorageNotifierCard);
REGISTER_STORED(StorageNotifier);

}  // namespace Tidewell
