#pragma once

#include <map>
#include <vector>

#include "base/events/subscription.h"
#include "game/core/providers/logic_module.h"

namespace Tidewell {

class IInteractionProvider;
class ILocationItem;

// Makes items blink for several actors at once; an item goes on blinking while any actor still wants it to.
class ILocationItemsHighlightModule : public virtual ILogicModule {
public:
  using Items = std::vector<Ref<ILocationItem>>;

  // Makes the actor's highlight just these items. An actor is only told apart from others, and is not held.
  virtual void Show(const Object* actor, const Items& items) = 0;

  // Without an actor, ends every highlight.
  virtual void Hide(const Object* actor) = 0;
};

class LocationItemsHighlightModule final : public BaseLogicModule, public ILocationItemsHighlightModule {
public:
  explicit LocationItemsHighlightModule(Ref<IInteractionProvider> interactionProvider)
      : _interactionProvider(std::move(interactionProvider)) {}

  void Show(const Object* actor, const Items& items) override;
  void Hide(const Object* actor) override;

private:
  Task<> OnInitialize() override;
  void OnRelease() override { _removals.Reset(); }

  bool IsHighlighted(const Ref<ILocationItem>& item) const;
  Items TakeItemsOf(const Object* actor);
  void StartBlink(const ILocationItem& item) const;
  void StopBlink(const ILocationItem& item) const;

  Ref<IInteractionProvider> _interactionProvider;
  std::map<const Object*, Items> _itemsByActor;
  Subscription _removals;
};

}  // namespace Tidewell
