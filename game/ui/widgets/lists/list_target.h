#pragma once

#include "game/core/operations/awaitable_operation_queue.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/targets/base_ui_target.h"

namespace Tidewell {

class VirtualUiElement;

// Shows one child element for each model. With `_allowMaskCulling`, inside a ScrollTarget, the children are light
// placeholders, and only those in view hold a real element.
class ListTarget : public BaseUiTarget {
public:
  // Children whose model is still there are kept. Nothing is built unless the list's element is registered, so call it
  // from OnShow on. `elementPrefab` is an element's template, or any component on it.
  template <class TPrefab, class TModel>
  void SetData(const Ref<TPrefab>& elementPrefab, const std::vector<Ref<TModel>>& models) {
    if constexpr (std::same_as<TPrefab, SceneObject>)
      SetModels(elementPrefab, {models.begin(), models.end()});
    else
      SetModels(elementPrefab->Owner(), {models.begin(), models.end()});
  }

  const std::vector<Ref<IUiElement>>& Elements() const { return _elements; }
  const std::vector<Ref<IUiElementModel>>& ElementModels() const { return _elementModels; }
  const std::vector<Ref<VirtualUiElement>>& VirtualElements() const { return _virtualElements; }
  const Ref<SceneObject>& ElementPrefab() const { return _elementPrefab; }
  bool AllowMaskCulling() const { return _allowMaskCulling; }

  Ref<IUiElement> GetPooledElement();
  void ReturnPooledElement(Ref<IUiElement> element) { _elementPool.push_back(std::move(element)); }

  void Release() override;

  // After each rebuild; a frame later for a virtual list.
  Event<> ListTargetUpdatedEvent;

private:
  friend class ListHandler;

  void SetModels(Ref<SceneObject> elementPrefab, std::vector<Ref<IUiElementModel>> models);
  Task<> UpdateData() { return _rebuild ? _rebuild(this) : Task<>(); }
  Ref<IUiElement> CreateElement(const Ref<SceneObject>& parent) const;

  bool _allowMaskCulling = false;

  Ref<SceneObject> _elementPrefab;
  std::vector<Ref<IUiElementModel>> _elementModels;
  std::vector<Ref<IUiElement>> _elements;
  std::vector<Ref<VirtualUiElement>> _virtualElements;
  std::vector<Ref<IUiElement>> _elementPool;
  std::function<Task<>(Ref<ListTarget>)> _rebuild;  // Set while a handler holds the list.
  Ref<AwaitableOperationQueue> _queue = New<AwaitableOperationQueue>();

  STORED(ListTarget, BaseUiTarget, _allowMaskCulling);
};

}  // namespace Tidewell
