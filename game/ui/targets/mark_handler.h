#pragma once

#include <typeindex>

#include "game/ui/targets/base_ui_handler.h"
#include "game/ui/targets/mark_target.h"

namespace Tidewell {

// Finds the marked parts that are on screen, in the order they came.
class MarkHandler final : public BaseUiHandler<MarkTarget> {
public:
  using MarkTargets = std::vector<Ref<MarkTarget>>;

  // The running one, or null.
  static Ref<MarkHandler> Current();

  const MarkTargets& AllTargets() const { return Targets(); }
  // The first live target under the mark, or under the first of the marks that has one.
  Ref<MarkTarget> TryGetAny(const std::string& mark) const;
  Ref<MarkTarget> TryGetAny(const std::vector<std::string>& marks) const;
  // A target is listed once for each of the marks that it has.
  MarkTargets TryGetAll(const std::vector<std::string>& marks) const;

  // In elements of exactly the class T.
  template <class T>
  Ref<MarkTarget> TryGetByElementType() const {
    return FirstAlive(OfElementType(typeid(T)));
  }

  template <class T>
  MarkTargets TryGetAllByElementType() const {
    return OfElementType(typeid(T));
  }

  void AddTarget(const Ref<MarkTarget>& target) override;
  void RemoveTarget(const Ref<MarkTarget>& target) override;

private:
  static Ref<MarkTarget> FirstAlive(const MarkTargets& targets);
  MarkTargets OfElementType(std::type_index type) const;
  void OnRelease() override;
  void Index(const Ref<MarkTarget>& target, const std::string& mark);

  std::unordered_map<std::type_index, OrderedTargets<MarkTarget>> _targetsByElementType;
  std::unordered_map<std::string, OrderedTargets<MarkTarget>> _targetsByMark;

  STORED(MarkHandler, BaseUiHandler);
};

}  // namespace Tidewell
