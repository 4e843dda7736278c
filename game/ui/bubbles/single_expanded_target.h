#pragma once

#include "base/async/task.h"
#include "game/ui/targets/base_ui_handler.h"

namespace Tidewell {

class Veil;

// On a bubble that can grow into a panel. Only one is expanded at a time.
class SingleExpandedTarget final : public BaseUiTarget {
public:
  void Expand() const { Expanded.Invoke(); }
  void Collapse() const { Collapsed.Invoke(); }
  void Show() const;
  void Hide() const;

  Event<> Expanded;
  Event<> Collapsed;

  STORED(SingleExpandedTarget, BaseUiTarget);
};

// Hides the other bubbles while one is expanded, and lays an invisible veil behind it whose tap collapses it.
class SingleExpandedHandler final : public BaseUiHandler<SingleExpandedTarget> {
public:
  // Mind the sense: true while nothing is expanded.
  bool Expanded() const { return !_currentExpandedTarget; }

  void AddTarget(const Ref<SingleExpandedTarget>& target) override;
  void RemoveTarget(const Ref<SingleExpandedTarget>& target) override;

private:
  void OnInitialize() override;
  void OnRelease() override;
  Task<> CreateVeil();
  void OnElementExpanded(const Ref<SingleExpandedTarget>& target);
  void OnElementCollapsed();
  void OnVeilClicked() const;
  void ShowVeil(bool isShown) const;

  AssetReference _veilReference;
  Ref<Veil> _veil;
  Ref<SingleExpandedTarget> _currentExpandedTarget;
  Subscriptions _subscriptions;

  STORED(SingleExpandedHandler, BaseUiHandler, _veilReference);
};

}  // namespace Tidewell
