/*
 * Lends each list it holds a rebuild function and takes it back on removal. The list decides when
 * to rebuild; the handler does the work and writes the list's private members as its friend.
 */
#pragma once

#include "game/ui/targets/base_ui_handler.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

// Rebuilds the children of lists to match their models.
class ListHandler final : public BaseUiHandler<ListTarget> {
public:
  void AddTarget(const Ref<ListTarget>& target) override;
  void RemoveTarget(const Ref<ListTarget>& target) override;

private:
  using Models = std::vector<Ref<IUiElementModel>>;
  using ElementMaker = std::function<Ref<IUiElement>()>;

  Task<> OnDataUpdated(Ref<ListTarget> target);
  Task<> OnVirtualDataUpdated(Ref<ListTarget> target);
  Ref<IUiElement> CreatePlaceholder(const ListTarget& target) const;
  static Task<> UpdateElements(ListTarget& target, const Models& models, const ElementMaker& create);

  // Template of the placeholders in virtual lists. It carries the IUiElement that
  // OnVirtualDataUpdated casts to VirtualUiElement.
  Ref<SceneObject> _virtualElementPrefab;

  STORED(ListHandler, BaseUiHandler, _virtualElementPrefab);
};

}  // namespace Tidewell
