#pragma once

#include "game/core/lifetime/initializable.h"
#include "game/location_items/views/view.h"

namespace Tidewell {

// One view for its holders, while the real one behind it is exchanged.
class ViewProxy final : public virtual IView, public virtual IPivot, public virtual IInitializable {
public:
  // The new view takes over the old one's alpha, and the old one's object is destroyed.
  void UpdateView(Ref<IView> view);

  void Initialize() override;
  void Release() override;
  bool IsAlive() const override { return Alive(_view); }

  Event<>& ClickEvent() override { return _view->ClickEvent(); }
  Ref<IRendererController> GetRendererController() const override { return _view->GetRendererController(); }
  float VisibleAlpha() const override { return _view->VisibleAlpha(); }
  void SetVisibleAlpha(float alpha) override { _view->SetVisibleAlpha(alpha); }
  Ref<SceneObject> GameObject() const override { return _view->GameObject(); }
  const std::vector<Ref<Collider2D>>& Colliders() const override { return _view->Colliders(); }
  Ref<IInputListener> GetInputListener() const override { return _view->GetInputListener(); }
  Ref<IPivot> GetPivot(PivotType type, const std::string& pivotId = {}) override {
    return _view->GetPivot(type, pivotId);
  }

  PivotType GetPivotType() const override { return Cast<IPivot>(_view)->GetPivotType(); }
  Ref<SceneObject> RootGameObject() const override { return Cast<IPivot>(_view)->RootGameObject(); }
  Vector3 WorldPosition() const override { return Cast<IPivot>(_view)->WorldPosition(); }

private:
  Ref<IView> _view;
  bool _initialized = false;
};

}  // namespace Tidewell
