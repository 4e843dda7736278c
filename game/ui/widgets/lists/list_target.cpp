/*
 * Holds a list's template, models and spare elements, and queues a rebuild whenever new data is
 * set.
 */
#include "game/ui/widgets/lists/list_target.h"

#include "engine/scene/scene_object.h"
#include "game/ui/framework/element/ui_element.h"

namespace Tidewell {

REGISTER_STORED(ListTarget);

Ref<IUiElement> ListTarget::GetPooledElement() {
  // Spare elements can be destroyed while they wait here, so dead ones are dropped before one is
  // handed out.
  std::erase_if(_elementPool, [](const auto& element) { return !Alive(element); });
  if (_elementPool.empty()) return CreateElement(nullptr);
  Ref<IUiElement> element = _elementPool.back();
  _elementPool.pop_back();
  return element;
}

void ListTarget::Release() { _queue->ClearQueue(); }

void ListTarget::SetModels(Ref<SceneObject> elementPrefab, std::vector<Ref<IUiElementModel>> models) {
  _elementPrefab = std::move(elementPrefab);
  _elementModels = std::move(models);
  std::erase(_elementModels, nullptr);
  // The spares were made from the previous template and may not fit the new one.
  _elementPool.clear();
  // UpdateData tests `_rebuild` again when its turn comes, as the handler may have let go of the
  // list by then.
  if (_rebuild) _queue->Execute(Bind(this, &ListTarget::UpdateData)).Forget();
}

Ref<IUiElement> ListTarget::CreateElement(const Ref<SceneObject>& parent) const {
  const Ref<SceneObject> object = _elementPrefab->Instantiate(parent);
  object->SetName(_elementPrefab->Name());
  return object->GetComponent<IUiElement>();
}

}  // namespace Tidewell
