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
  // Whether it waits out of sight for a calm moment or for the player's work to end, as if not yet come.
  virtual bool IsWaitingOutOfSight(const IUiElementHandler& handler) const = 0;

  virtual void Register(const Ref<IUiElementHandler>& handler) = 0;
  virtual void Unregister(const Ref<IUiElementHandler>& handler) = 0;
  virtual void Dispose() = 0;

  // At the end of every pass, before its animations have played.
  Event<Handlers> OnUpdateVisibleElements;

  // A popup that comes by itself to announce or to pay (an announcement, a level's or a gift's popup) waits out of
  // sight while the player is at work of his own (`IsPlayerAtWork`: he drags something, as the sickle over the fields,
  // taps on in a tool's bubble, follows a lens's arrow, or reads the line that names what he has just gained), and
  // comes once that has ended: over a drag it would end the sweep half way, over a series of taps it would take the
  // next tap, over the arrow it would take the way that he asked for, and over the line it would end it unread. What
  // is made while a drag goes on may ask this before it stops the drag for it.
  static bool WaitsForDrag(const IUiElementHandler& handler);
  // A popup of that kind, a reward or an announcement, whether or not a tap brought it: one that lays something out
  // for the player to take in, which what was said before about the map must not cover.
  static bool LaysOutItsOwn(const IUiElementHandler& handler);

  // Asked as an announcement joins the queue: whether something that the player has to see first is on its way (the
  // popups of a level just reached), so that the announcement waits for it and a calm moment. The feature that brings
  // those popups answers.
  struct BusyQuestion {
    mutable bool IsBusy = false;
  };
  static Event<BusyQuestion>& OnAskIfBusy();
};

Ref<IUiPopupsQueue> NewUiPopupsQueue(const IUiElementsConfig& config);

}  // namespace Tidewell
