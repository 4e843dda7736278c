/*
 * Supplies a collection without animation: callbacks run at once, and the form with two goes
 * through the virtual form with one, so overriding that serves both.
 */
#include "game/economy/auto_factories/views/base_auto_factory_view.h"

namespace Tidewell {

REGISTER_STORED(BaseAutoFactoryView);

void BaseAutoFactoryView::TriggerCollected(Action onComplete) {
  if (onComplete) onComplete();
}

void BaseAutoFactoryView::TriggerCollected(Action onComplete, Action onAnimationComplete) {
  TriggerCollected(std::move(onComplete));
  if (onAnimationComplete) onAnimationComplete();
}

}  // namespace Tidewell
