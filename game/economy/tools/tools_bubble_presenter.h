#pragma once

#include "game/ui/bubbles/bubble_presenters.h"

namespace Tidewell {

// A bubble that also goes when any tool has done something.
class ToolsBubblePresenter final : public BaseBubblePresenter {
public:
  using BaseBubblePresenter::BaseBubblePresenter;

private:
  void ListenWhileShown(Subscriptions& listening) override;
};

}  // namespace Tidewell
