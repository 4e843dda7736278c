#pragma once

#include "base/math/color.h"
#include "engine/scene/component.h"

namespace Tidewell {

class TextTarget;

// "49" and "/50" in two labels; the first changes its colour when it is full.
class ProgressTextWithAlert final : public Component {
public:
  void SetProgressText(int progress, int capacity) const;
  void SetEmptyText() const;

private:
  Ref<TextTarget> _progressLabel;
  Ref<TextTarget> _capacityLabel;
  Color _alertColor;
  Color _defaultColor;

  STORED(ProgressTextWithAlert, Component, _progressLabel, _capacityLabel, _alertColor, _defaultColor);
};

}  // namespace Tidewell
