/*
 * Keeps marked targets in two indexes, by the class of their element and by mark, beside the base
 * class's list of them all. AddTarget fills both, RemoveTarget takes the target out again, and
 * marks added in between arrive through AddMarkEvent. The lookups read these indexes, and those
 * for a single target pass over targets no longer alive.
 */
#include "game/ui/targets/mark_handler.h"

#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

namespace {

std::type_index ElementTypeOf(const MarkTarget& target) {
  const Ref<IUiElement> held = target.Element();
  // Through a reference typeid gives the element's real class; on the Ref it would give the Ref's
  // own type. The element must therefore be set both when a target is added and when it is
  // removed.
  const IUiElement& element = *held;
  return typeid(element);
}

}  // namespace

Ref<MarkHandler> MarkHandler::Current() {
  const auto ui = Session::Service::TryGet<IUiService>();
  return ui ? ui->GetHandler<MarkHandler>() : nullptr;
}

Ref<MarkTarget> MarkHandler::TryGetAny(const std::string& mark) const { return FirstAlive(TryGetAll({mark})); }

Ref<MarkTarget> MarkHandler::TryGetAny(const std::vector<std::string>& marks) const {
  return FirstAlive(TryGetAll(marks));
}

MarkHandler::MarkTargets MarkHandler::TryGetAll(const std::vector<std::string>& marks) const {
  MarkTargets targets;
  // Results follow the order of the marks asked for. With one target under both a and b, and a
  // second that came later under b, asking for a and b lists the first twice and then the second.
  for (const std::string& mark : marks)
    if (_targetsByMark.contains(mark)) AddRange(targets, _targetsByMark.at(mark).Items());
  return targets;
}

Ref<MarkTarget> MarkHandler::FirstAlive(const MarkTargets& targets) {
  return Find(targets, [](const Ref<MarkTarget>& target) { return Alive(target); });
}

MarkHandler::MarkTargets MarkHandler::OfElementType(std::type_index type) const {
  return _targetsByElementType.contains(type) ? _targetsByElementType.at(type).Items() : MarkTargets{};
}

void MarkHandler::AddTarget(const Ref<MarkTarget>& target) {
  BaseUiHandler::AddTarget(target);
  _targetsByElementType[ElementTypeOf(*target)].Add(target);
  for (const std::string& mark : target->Marks()) Index(target, mark);
  WhileHeld(target, target->AddMarkEvent.Subscribe(this, &MarkHandler::Index));
}

void MarkHandler::RemoveTarget(const Ref<MarkTarget>& target) {
  _targetsByElementType[ElementTypeOf(*target)].Remove(target);
  // Marks() also holds the marks added since AddTarget, so those are taken out of the index too.
  for (const std::string& mark : target->Marks()) _targetsByMark[mark].Remove(target);
  BaseUiHandler::RemoveTarget(target);
}

void MarkHandler::OnRelease() { _targetsByElementType.clear(); }

void MarkHandler::Index(const Ref<MarkTarget>& target, const std::string& mark) { _targetsByMark[mark].Add(target); }

REGISTER_STORED(MarkHandler);

}  // namespace Tidewell
