#pragma once

#include <optional>
#include <vector>

#include "base/events/subscription.h"
#include "base/math/rect.h"
#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element.h"

namespace Tidewell {

class Canvas;
class CanvasGroup;
class IUIAnimation;

// All of BaseUiElement that does not depend on the class of its model. Its show and hide are in base_ui_element.cpp;
// where it stands, clear of the interface and of the other bubbles, in base_ui_element_placing.cpp.
class UiElementCore : public Component, public virtual IUiElement, public virtual IUiInteractableInternal {
public:
  Ref<SceneObject> GetSceneObject() const final { return Owner(); }
  Ref<RectTransform> ScreenRect() const final { return GetRect(); }
  Ref<IUiContext> GetContext() const final { return _context.Lock(); }
  void SetContext(const Ref<IUiContext>& context) final;
  UiElementRootType RootType() const final { return _rootType; }
  UiElementLayer Layer() const override { return _layer == UiElementLayer::Default ? _defaultLayer : _layer; }
  void SetLayer(UiElementLayer layer) override { _layer = layer; }
  Ref<IUiElementBehaviour> Behaviour() const final { return _behaviour; }
  void SetAndUpdateModel(const Ref<IUiElementModel>& model) override;

  Task<> ShowSequence(bool isVisible) final;
  Task<> HideSequence(bool immediate) final;
  // Asks the UI service to close this element.
  void Hide();

  bool IsVisible() const final { return _isVisible; }
  // Shown and drawn: not one that waits out of sight while its item lies under the screen's buttons.
  bool IsOnShow() const { return _isVisible && !_isOutOfReach; }
  // Its show has ended and it stands as it does open: what it lays out only then, as a factory's strip of products set
  // on the factory's roof, stands where it stays.
  bool HasOpened() const { return _hasOpened; }
  Task<> SetVisibleWithCheck(bool isVisible, bool force) final;
  // Runs the hooks and the animations even when nothing changes.
  Task<> SetVisible(bool isVisible, bool force);

  bool IsInteractable() const { return _isInteractable; }
  bool TakesInput() const final { return _isInteractable && !_raycastIsBlocked; }
  bool RaycastIsBlocked() const final { return _raycastIsBlocked; }
  void SetBlockRaycast(bool isBlocked) final;
  void SetInteractableInternal(bool interactable);
  void IgnoreBehaviourConditions(bool ignore);

  void UpdatePosition(const Ref<ICameraService>& cameraService = nullptr) final;
  bool StandsOffScreen() const final;
  // Of one that stays where it follows, as a factory's open panel, how far its parts stand moved off the interface,
  // in the world of its canvas: what a part laid out at a point of the map, as the panel's strip of products set on
  // the roof, adds to go with them, and what measuring it as it stands over its item takes off. None for a bubble that
  // slides with its tail, which points at its item from wherever it stands.
  Vector3 Shifted() const;
  // Places `target` where the pivot stands, and says at which point of the screen, in pixels, when that is on the map.
  static std::optional<Vector2> UpdatePosition(SceneObject& target, const Ref<IPivot>& pivot,
                                               const Ref<ICameraService>& cameraService, Vector3 offset);

  // While one stands, the elements that keep clear of the interface are placed clear of each other only when it ends,
  // once every one of them stands where it follows: the elements module places all of them so after a move.
  class PlacingTogether final {
  public:
    PlacingTogether();
    ~PlacingTogether();
    PlacingTogether(const PlacingTogether&) = delete;
    PlacingTogether& operator=(const PlacingTogether&) = delete;
  };

  // The part of its item in sight that a lasting bubble's tail points at, in pixels of the screen, where the point it
  // follows lies under the buttons and counters or off the screen; none while it points at that point itself.
  std::optional<Vector2> PointsAtSeenPart() const {
    return _aim == Vector2{} ? std::nullopt : std::optional<Vector2>{_anchorOnScreen + _aim};
  }

  // However far its bubble stands from what it follows, a tail reaches no further than this, in layout pixels: beyond
  // it, it only points the way, so that it never runs across the map and the other bubbles.
  static constexpr float MAX_TAIL_LENGTH = 60;
  // How far from its item, in layout pixels, a lasting bubble may stand once slid off the interface: its tail reaches
  // half the way and points along the rest. Beyond it the bubble would read as another item's.
  static constexpr float MAX_SLIDE_REACH = 2 * MAX_TAIL_LENGTH;

  // While a hint arrow stands over it, a bubble keeps that many layout units above it clear of the interface too, so
  // that the arrow does not cover the counters; zero when the arrow goes.
  void HoldRoomAbove(float units);

  // Where the parts of the shown bubbles that stay where they follow stand on the screen, in pixels: a factory's open
  // panel, its strip of products and its queue, and the goods over its roof; and, whole, a bubble that holds its place
  // while the player works in it, as a yard's picker. They do not make way, so what comes up by itself over the map, as
  // a storage card, keeps off them: it would cover their buttons and take their taps.
  static std::vector<Rect> StayingOnScreen();

  // Moves an element made at run time under `target`, and shows it as a child of this one.
  void RegisterElement(const Ref<IUiElement>& element, const Ref<SceneObject>& target);
  // The same for an item of a list that this element keeps: this element's model updates do not reach the item, whose
  // model is its entry's own (IUiContext::RegisterItem); the list updates it when the entry changes.
  void RegisterItem(const Ref<IUiElement>& element, const Ref<SceneObject>& target);
  // Hides such a child or item, then destroys it.
  void UnregisterElement(const Ref<IUiElement>& element);

protected:
  // Marks the element with its class's name. An override calls this too.
  void OnAwake() override;

  // The steps of a show, in their order. Set up in OnCreateElement, and call the base's.
  virtual Task<> OnPreCreateElement() { return {}; }
  virtual void OnShow() {}
  virtual Task<> OnCreateElement();
  // The steps of a hide, in their order.
  virtual Task<> OnPreDestroyElement() { return {}; }
  virtual Task<> OnDestroyElement() { return {}; }
  virtual void OnHide() {}
  // Before and after each change of visibility. Every element starts with a forced change to invisible.
  virtual void OnSetVisible(bool /*isVisible*/, bool /*force*/) {}
  virtual void OnVisible() {}
  virtual void OnInvisible() {}
  virtual void OnModelUpdated() {}
  // Whether it has chosen where it stands beside its pivot, as a hint arrow that keeps clear of the controls beside the
  // part it points at: the placing then leaves it there, and it follows its pivot by itself.
  virtual bool StandsBesidePivot() const { return false; }

  // Subscriptions that end when the hide begins: `EngineEvents() += _ok->OnClick.Subscribe(this, &Popup::OnOk);`
  Subscriptions& EngineEvents() { return _engineEvents; }
  // Live from OnCreateElement until just before OnDestroyElement.
  CancellationToken Token() const { return _cancellation.Token(); }
  const Ref<CanvasGroup>& GetCanvasGroup() const { return _canvasGroup; }

  Ref<IUiElementBehaviour> _behaviour;

private:
  Task<> InitializeFragments();
  void CollectAnimations();
  void LeaveModel();
  bool FadesItself(bool isVisible) const;
  void SetAlpha(float alpha);
  void UpdateInteractable();

  UiElementLayer _defaultLayer = UiElementLayer::Default;
  UiElementRootType _rootType = UiElementRootType::NotRoot;
  std::vector<Ref<IUiFragment>> _uiFragments;
  // An element that follows the map slides off the buttons and counters of the screen (`InterfaceEdge`) while what
  // it follows is on the screen, as a bubble does; a pointer stays on its target.
  bool _keepsClearOfInterface = false;
  Ref<SceneObject> _tail;  // Of a bubble that keeps clear: its tip points at what the bubble follows.
  // As its template draws it, read when the bubble is first placed: its length, how deep its root lies inside the
  // bubble's body, on which side of the body it hangs, and its place among the bubble's parts.
  float _tailLength = 0;
  float _tailDepth = 0;
  Vector2 _tailSide;
  int _tailOrder = -1;
  Ref<SceneObject> _body;  // The bubble's part that its tail comes out of, found then too.
  Vector2 _tailFollowed;   // As it was last placed: the point followed, from the bubble's pivot, and the body.
  Rect _tailBox;
  // As it was last placed, in pixels of the screen: the point it follows, how far it slid off the interface, how far
  // from the point it stands with the other bubbles counted (one that stays, off the interface only), and where it
  // stands, measured as it stands when open.
  Vector2 _anchorOnScreen;
  Vector2 _aim;  // From that point to the one its tail points at: a part of its item in sight, or the point itself.
  Vector2 _slide;
  Vector2 _shift;
  Rect _onScreen;
  bool _isListed = false;       // Among the bubbles that those which move keep clear of.
  float _roomAbove = 0;         // For a hint arrow over it, in layout units.
  bool _isOpenedByTap = false;  // It brings the camera to it when it opens, as the bubble a tap on its item opens.
  // One that a tap opened and that stays where it follows, as a factory's panel, stands over its item where the camera
  // frames it as it opens, until the player moves the camera: slid meanwhile, it would slide back as the camera brings
  // it clear, and for a moment leave uncovered what it hides.
  bool _standsFramed = false;
  // One that the player works in, opened by a tap or holding slots that tools are dragged from, keeps its place while
  // it stays open and what it follows stands still: the point followed and the screen's size where it was last placed
  // open, and whether its last placing kept it there. A button or counter of the screen that comes or goes places it
  // anew, as a pan does (the count of such changes when it was placed).
  bool _holdsPlace = false;
  std::optional<Vector2> _heldAnchor;
  Vector2 _heldScreen;
  uint64_t _heldEdges = 0;
  bool _keptPlace = false;
  bool _isOutOfReach = false;  // Its item lies too deep under the interface for its tail to reach: it is not drawn.
  // Of a lasting one, the other items of the map that take taps within its reach, and the stretch of the map, in world
  // units, that they were found in: a pan leaves them, and they are looked for again only as that stretch changes.
  std::vector<Weak<SceneObject>> _tappedNear;
  std::optional<Rect> _tappedNearIn;
  bool _placeAnew = true;  // It showed, hid or made room above since it was last placed.

  std::vector<Ref<IUIAnimation>> _animations;
  Subscriptions _engineEvents;
  Subscription _modelUpdates;
  UiElementLayer _layer = UiElementLayer::Default;
  Ref<CanvasGroup> _canvasGroup;
  Weak<IUiContext> _context;
  CancellationSource _cancellation;
  bool _isVisible = false;
  bool _hasOpened = false;
  bool _isInteractable = true;
  bool _raycastIsBlocked = false;

  // `anchor` is the point of the screen that it follows, in pixels.
  void KeepClearOfInterface(Vector2 anchor);
  // One that stays where it follows, as a factory's ring of goods or its open panel, moves its parts off the buttons
  // and counters the shortest way, as far from the point it follows as a lasting bubble slides: further, or with no way
  // clear, it waits out of sight where a pan can bring it clear, as a lasting bubble does. What comes up by itself over
  // the map, as a storage card, keeps off it instead.
  void KeepPartsClearOfInterface();
  // Its frame and the parts drawn out over it, as the tick in a bubble's corner, in its own units: the room that it
  // takes beside the buttons and the other bubbles. The tail, which turns to its item, is not counted.
  Rect TakenRect(const RectTransform& rect) const;
  // It stands open where it was last placed, and stays there until what it follows moves.
  bool IsHoldingPlace() const { return _holdsPlace && _isVisible && _heldAnchor.has_value(); }
  // Hides it, and takes it out of the pointer's reach, while its item lies beyond its tail's reach; or shows it again.
  void WaitOutOfSight(bool isWaiting);
  // Moves it by `shift` from the point it follows, its tail staying over that point.
  void PlaceAt(Vector2 shift, const Canvas& root);
  // Hangs the tail from the side of the body that faces the point followed, `followed` from the bubble's pivot in
  // layout pixels, and points it there.
  void PlaceTail(Vector2 followed);
  // One that slid off the interface onto the other bubbles shown goes on, left, right, up or down, the shortest way
  // that leaves it clear of them, of the interface and inside the screen; with no such way it stays where it slid. A
  // lasting one keeps off the items whose bubbles a tap opened too, and while one is open waits out of sight where no
  // way within its reach is clear.
  void SlideClearOf(const std::vector<Rect>& bubbles);
  // Asked where it is placed before its show has set `_isOpenedByTap`: a bubble is placed once as it is made.
  bool OpensByTap() const;
  // Of a lasting one, where the other items of the map that the player may tap, a chest or a building, take their taps
  // on the screen within its reach, or within `within` of the screen.
  std::vector<Rect> TappedItemsNear(std::optional<Rect> within = std::nullopt);
  // Whether, standing where it stands, it covers one of them.
  bool LandsOnTappedItem();
  // A shown bubble, or a part of one that stays, where it stands on the screen.
  struct Standing {
    size_t Index;  // In the list of bubbles.
    Rect OnScreen;
    bool IsAside;  // It moved off the interface.
  };
  static std::vector<Standing> StandingOnScreen(bool onlyStaying = false);
  static std::vector<Rect> Besides(const std::vector<Standing>& standing, size_t index);
  static void PlaceClearOfEachOther();

  STORED(UiElementCore, Component, _behaviour, _defaultLayer, _rootType, _uiFragments, _keepsClearOfInterface, _tail);
};

// The base of every screen element. A derived class says `STORED(ShopPopup, BaseUiElement, fields...)`. A family of
// elements that shares more than the core names its own core, derived from UiElementCore, as the second argument.
template <class TElementModel, class Core = UiElementCore>
class BaseUiElement : public Core {
public:
  const Ref<TElementModel>& Model() const { return _model; }
  Ref<IUiElementModel> BaseModel() const final { return _model; }
  void SetModel(const Ref<IUiElementModel>& model) final { _model = Cast<TElementModel>(model); }

private:
  Ref<TElementModel> _model;
};

// An element that reads nothing from its model.
class SimpleUiElement : public BaseUiElement<BaseUiElementModel> {
  STORED(SimpleUiElement, BaseUiElement);
};

}  // namespace Tidewell
