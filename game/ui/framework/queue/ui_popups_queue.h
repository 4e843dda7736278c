#pragma once

#include <string>
#include <vector>

#include "base/events/event.h"
#include "base/object/object.h"

namespace Tidewell {

class IUiElementHandler;
class IUiElementsConfig;

// The popups of one group, lowest first.
class IUiElementNode : public virtual Object {
public:
  virtual int Priority() const = 0;
  virtual const std::string& Uid() const = 0;
  virtual std::vector<Ref<IUiElementHandler>> Elements() const = 0;
};

// Decides, after every change among the open popups, which of them are visible and which one takes input.
class IUiPopupsQueue : public virtual Object {
public:
  using Handlers = std::vector<Ref<IUiElementHandler>>;

  virtual Ref<IUiElementHandler> ActiveElement() const = 0;
  // Every open popup, and those of them that are visible; lowest first.
  virtual Handlers ActivatedElements() const = 0;
  virtual Handlers VisibleElements() const = 0;
  virtual Ref<IUiElementNode> TryGetNode(const std::string& groupUid) const = 0;

  virtual void Register(const Ref<IUiElementHandler>& handler) = 0;
  virtual void Unregister(const Ref<IUiElementHandler>& handler) = 0;
  virtual void Dispose() = 0;

  // At the end of every pass, before its animations have played.
  Event<Handlers> OnUpdateVisibleElements;
};

Ref<IUiPopupsQueue> NewUiPopupsQueue(const IUiElementsConfig& config);

}  // namespace Tidewell
