#include "base/events/subscription.h"

#include <utility>

#include "base/diagnostics/console.h"

namespace Tidewell {
namespace {

class UndoLink final : public Subscription::Link {
public:
  explicit UndoLink(std::function<void()> undo) : _undo(std::move(undo)) {}
  ~UndoLink() override {
    if (_undo) RunReporting(_undo);
  }

  void Detach() override { _undo = nullptr; }

private:
  std::function<void()> _undo;
};

}  // namespace

Subscription Subscription::OnEnd(std::function<void()> undo) {
  return Subscription(std::make_unique<UndoLink>(std::move(undo)));
}

void Subscription::Detach() {
  if (_link) _link->Detach();
  Reset();
}

void Subscriptions::Clear() {
  // Ending one may add or clear others.
  for (Subscription& subscription : std::exchange(_items, {})) subscription.Reset();
}

}  // namespace Tidewell
