/*
 * Two drag subscriptions drive the class: the begin fills the list of hidden handlers, the end
 * empties it.
 */
#pragma once

#include <vector>

#include "base/events/subscription.h"
#include "game/core/providers/logic_module.h"

namespace Tidewell {

class IUiElementHandler;
class IUiElementsModule;
class SceneObject;

// Puts an item's bubbles away while the player drags it.
class UiElementsDragModule final : public virtual ILogicModule {
public:
  explicit UiElementsDragModule(Ref<IUiElementsModule> elementsModule) : _elementsModule(std::move(elementsModule)) {}

  Task<> Initialize() override;
  void Release() override;

private:
  void HideBubblesOf(const Ref<SceneObject>& item);
  void RestoreBubbles();

  Ref<IUiElementsModule> _elementsModule;
  // Holds handlers, not views, since each bubble is shown again by a new command built from its
  // handler's Parameters.
  std::vector<Ref<IUiElementHandler>> _hiddenElements;
  Subscriptions _subscriptions;
};

}  // namespace Tidewell
