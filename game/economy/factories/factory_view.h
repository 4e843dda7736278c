#pragma once

#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

// A factory at rest or at work.
class FactoryView final : public ClickableView {
public:
  void TriggerIdle() const { ShowProducing(false); }
  void TriggerProducing() const { ShowProducing(true); }

private:
  void ShowProducing(bool isProducing) const;

  Ref<SceneObject> _idle;  // Optional.
  Ref<SceneObject> _producing;
  bool _staticView = false;  // It has one look only.

  STORED(FactoryView, ClickableView, _idle, _producing, _staticView);
};

}  // namespace Tidewell
