/*
 * Brings a list's children into line with its models, keeping those whose model remains. AddTarget
 * gives the list one of two rebuild functions, and ListTarget runs it through its queue. Both end
 * in UpdateElements, which differs only in the models it gets and in how a child is made: real
 * elements for a plain list, placeholders around wrapped models for a virtual one. Listeners hear
 * of the result through ListTargetUpdatedEvent.
 */
#include "game/ui/widgets/lists/list_handler.h"

#include <algorithm>
#include <unordered_map>

#include "base/async/when.h"
#include "engine/canvas/layout/layout.h"
#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/ui/framework/service/ui_context.h"
#include "game/ui/widgets/lists/virtual_ui_element.h"

namespace Tidewell {
namespace {

Task<> RemoveListItem(Ref<IUiContext> context, Ref<IUiElement> item, Ref<IUiElement> parent) {
  co_await context->UnregisterElement(item, parent, false);
  // The item may be destroyed during the wait, for instance along with its parent.
  if (!Alive(item)) co_return;

  // It lingers until the end of the frame, and must take no room in the layout meanwhile.
  item->GetSceneObject()->SetActive(false);
  DestroyElement(item);
}

Task<> AnnounceListNextFrame(Ref<ListTarget> target) {
  co_await NextFrame(Session::Token());
  target->ListTargetUpdatedEvent.Invoke();
}

}  // namespace

REGISTER_STORED(ListHandler);

void ListHandler::AddTarget(const Ref<ListTarget>& target) {
  BaseUiHandler::AddTarget(target);
  target->_rebuild =
      Bind(this, target->AllowMaskCulling() ? &ListHandler::OnVirtualDataUpdated : &ListHandler::OnDataUpdated);
}

void ListHandler::RemoveTarget(const Ref<ListTarget>& target) {
  BaseUiHandler::RemoveTarget(target);
  // Without a rebuild function, SetModels still stores its data but builds nothing.
  target->_rebuild = nullptr;
}

Task<> ListHandler::OnDataUpdated(Ref<ListTarget> target) {
  co_await UpdateElements(*target, Models(target->ElementModels()),
                          [&] { return target->CreateElement(target->Owner()); });
  target->ListTargetUpdatedEvent.Invoke();
}

Task<> ListHandler::OnVirtualDataUpdated(Ref<ListTarget> target) {
  Models wrappers;
  // Wrappers are made anew at each rebuild, so earlier placeholders find no match and are
  // replaced.
  for (const auto& model : target->ElementModels()) wrappers.push_back(New<VirtualUiElementModel>(model, target));
  // Emptied before the wait, so that a scroll in the meantime finds no placeholders instead of
  // ones being removed.
  target->_virtualElements.clear();
  co_await UpdateElements(*target, wrappers, [&] { return CreatePlaceholder(*target); });
  if (!Alive(target)) co_return;

  // Placeholders need their final places before they are published, since ScrollHandler compares
  // their rectangles with the viewport.
  Layout::RebuildImmediate(target->Owner());
  for (const auto& element : target->Elements()) target->_virtualElements.push_back(Cast<VirtualUiElement>(element));
  AnnounceListNextFrame(target).Forget();
}

Ref<IUiElement> ListHandler::CreatePlaceholder(const ListTarget& target) const {
  const Ref<SceneObject> placeholder = _virtualElementPrefab->Instantiate(target.Owner());
  const Ref<RectTransform> real = target.ElementPrefab()->GetRect();
  placeholder->SetName("Virtual" + target.ElementPrefab()->Name());
  // Taking the real element's size lets the list be laid out at full length while most of its
  // elements do not exist.
  placeholder->GetRect()->SetSizeDelta(real->SizeDelta());
  placeholder->GetRect()->SetAnchoredPosition(real->AnchoredPosition());
  return placeholder->GetComponent<IUiElement>();
}

// Does all its work inside the call; the task is for the new children's show.
Task<> ListHandler::UpdateElements(ListTarget& target, const Models& models, const ElementMaker& create) {
  const Ref<IUiElement> parent = target.Element();
  const Ref<IUiContext> context = parent->GetContext();
  std::unordered_map<Ref<IUiElementModel>, Ref<IUiElement>> kept;
  for (const auto& element : std::exchange(target._elements, {})) {
    const bool isWanted = std::ranges::find(models, element->Model()) != models.end();
    // The emplace fails for a second child with the same model, so that one is removed as well.
    // Going from models A, B, C to C, A, D removes B, keeps A and C, and creates D.
    if (!isWanted || !Alive(element) || !kept.emplace(element->Model(), element).second)
      RemoveListItem(context, element, parent).Forget();
  }

  std::vector<Task<>> registrations;
  for (const auto& model : models) {
    // Extracting takes the child out of the map, so a model listed twice reuses it once and gets a
    // new child the second time.
    const auto old = kept.extract(model);
    const Ref<IUiElement> element = old ? old.mapped() : create();
    target._elements.push_back(element);
    // Done for kept children too: each goes last in turn, which leaves the siblings in the order
    // of the models.
    element->GetSceneObject()->SetAsLastSibling();
    if (old) continue;
    element->SetModel(model);
    registrations.push_back(context->RegisterElement(element, true, parent));
  }
  // A plain function and not a coroutine, so the references it was given need not outlive the
  // call.
  return WhenAll(std::move(registrations));
}

}  // namespace Tidewell
