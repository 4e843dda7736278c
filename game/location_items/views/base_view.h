#pragma once

#include "base/async/task.h"
#include "game/core/lifetime/initializable.h"
#include "game/economy/tools/tool_target.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/views/view.h"

namespace Tidewell {

class CompositeRendererController;
class InputListener;

// A piece of behaviour that a template adds to a view.
class IFragment : public virtual Object {
public:
  virtual Task<> Initialize() = 0;
  virtual void Release() = 0;
};

// The root of what an item's state shows, and the one way to its colliders, input, renderers and pivots. Its template
// builds on "Views/Item".
class BaseView : public Component,
                 public virtual IView,
                 public virtual IPivot,
                 public IToolTarget,
                 public virtual IInitializable {
public:
  void Initialize() final { OnInitialize(); }
  void Release() final { OnRelease(); }

  Ref<SceneObject> GameObject() const final { return Owner(); }
  Ref<IRendererController> GetRendererController() const final;
  Ref<IInputListener> GetInputListener() const final;
  const std::vector<Ref<Collider2D>>& Colliders() const final { return _colliders; }
  void SetEnableColliders(bool isEnabled);

  // A view that is at all faded cannot be hit.
  float VisibleAlpha() const final;
  void SetVisibleAlpha(float alpha) final;

  // Never null: a missing Pointer is the Top, and any other missing pivot is the view itself.
  Ref<IPivot> GetPivot(PivotType type, const std::string& pivotId = {}) final;
  const std::vector<Ref<Pivot>>& Pivots() const { return _pivots; }
  void AddPivot(Ref<Pivot> pivot) { _pivots.push_back(std::move(pivot)); }
  void RemovePivot(const Ref<Pivot>& pivot);

  PivotType GetPivotType() const final { return PivotType::Center; }
  Ref<SceneObject> RootGameObject() const final { return Owner(); }
  Vector3 WorldPosition() const final;
  Vector3 GetOffset(const Ref<SceneObject>& object) const;

  InteractionMask GetInteractionMask() const final { return _interactionMask; }
  Ref<IView> View() final { return this; }

  // The part that is copied when the item flies into storage.
  virtual Ref<SceneObject> Preview() const { return _preview.Lock(); }

  uint32_t ItemId() const { return _itemId; }
  void SetItemId(uint32_t itemId) { _itemId = itemId; }

  // Of the root's sortable, when it has one.
  std::optional<int> TryGetSortingOrder() const;
  void SetSortingOrder(int order);

protected:
  // An override calls these too.
  virtual void OnInitialize();
  virtual void OnRelease();
  void OnValidate() override;
  void OnAwake() override;

private:
  std::vector<Ref<Collider2D>> _colliders;
  std::vector<Ref<IFragment>> _fragments;
  InteractionMask _interactionMask{};
  Weak<SceneObject> _preview;
  Ref<InputListener> _inputListener;
  std::vector<Ref<Pivot>> _pivots;  // Unless the template lists them, all that it has.
  Ref<CompositeRendererController> _rendererController;
  uint32_t _itemId = 0;

  STORED(BaseView, Component, _fragments, _interactionMask, _preview, _inputListener, _pivots, _rendererController);
};

}  // namespace Tidewell
