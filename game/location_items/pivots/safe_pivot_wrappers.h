#pragma once

#include "game/location_items/pivots/pivot.h"

// For interface code that follows something on the map: a pivot only for as long as its object lives. Once that is
// gone both getters answer null, and GetPivot also logs it.
namespace Tidewell {

class IView;

class SafePivotWrapper {
public:
  SafePivotWrapper() = default;
  SafePivotWrapper(Ref<IPivot> pivot, std::string subjectName);

  Ref<IPivot> GetPivot() const;
  Ref<IPivot> TryGetPivot() const { return Alive(_pivot) ? _pivot : nullptr; }

private:
  Ref<IPivot> _pivot;
  std::string _subjectName;
};

// Looks the pivot up anew each time.
class SafeViewPivotWrapper {
public:
  SafeViewPivotWrapper() = default;
  SafeViewPivotWrapper(Ref<IView> view, PivotType pivotType, std::string subjectName, std::string pivotId = {});

  Ref<IPivot> GetPivot() const;
  Ref<IPivot> TryGetPivot() const;

private:
  Ref<IView> _view;
  std::string _viewName;
  PivotType _pivotType = PivotType::Center;
  std::string _subjectName;
  std::string _pivotId;
};

}  // namespace Tidewell
