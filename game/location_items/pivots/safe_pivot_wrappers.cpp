/*
 * Guards access to pivots that may die before their user does. One wrapper holds the pivot itself,
 * the other holds a view and asks it for the pivot on each call.
 */
#include "game/location_items/pivots/safe_pivot_wrappers.h"

#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/location_items/views/view.h"

namespace Tidewell {

SafePivotWrapper::SafePivotWrapper(Ref<IPivot> pivot, std::string subjectName)
    : _pivot(std::move(pivot)), _subjectName(std::move(subjectName)) {}

Ref<IPivot> SafePivotWrapper::GetPivot() const {
  if (!Alive(_pivot)) Log::Error("Pivot is null or dead for " + _subjectName);
  return TryGetPivot();
}

// The view's name is copied now because the error in GetPivot needs it after the view has died; a
// view already dead here leaves it empty.
SafeViewPivotWrapper::SafeViewPivotWrapper(Ref<IView> view, PivotType pivotType, std::string subjectName,
                                           std::string pivotId)
    : _view(std::move(view)),
      _viewName(Alive(_view) ? _view->GameObject()->Name() : ""),
      _pivotType(pivotType),
      _subjectName(std::move(subjectName)),
      _pivotId(std::move(pivotId)) {}

Ref<IPivot> SafeViewPivotWrapper::GetPivot() const {
  if (auto pivot = TryGetPivot()) return pivot;
  const std::string missing = Alive(_view) ? "Pivot" : Format("View '{}'", _viewName);
  Log::Error(Format("SafeViewPivotWrapper {} is null or dead for pivot '{}|{}' and subject '{}'", missing,
                    EnumName(_pivotType), _pivotId, _subjectName));
  return nullptr;
}

Ref<IPivot> SafeViewPivotWrapper::TryGetPivot() const {
  // Two checks are needed: the view may be gone, or it may live on while the pivot it names is
  // missing or dead.
  const Ref<IPivot> pivot = Alive(_view) ? _view->GetPivot(_pivotType, _pivotId) : nullptr;
  return Alive(pivot) ? pivot : nullptr;
}

}  // namespace Tidewell
