/*
 * Keeps the scene's tree: makes, copies, moves, switches, searches and destroys objects with their
 * components. Link, Unlink and Leave keep the sibling lists, hanging counts and watch marks in
 * step with the parent pointer. When an object is made or moved, its activity is worked out only
 * after it is linked, and the parents are told last. Destroy queues an object for the end of the
 * frame and DestroyImmediate acts at once, but both end in Finish. Parent pointers own nothing, so
 * methods that run hooks take a Ref to what they need afterwards.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <utility>

#include "base/containers/short_copy.h"
#include "base/diagnostics/console.h"
#include "base/text/format.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_state.h"

namespace Tidewell {
namespace {

void RequireAlive(const Ref<SceneObject>& object) {
  if (object && !object->IsAlive())
    throw NullReferenceError(Format("The scene object {} has been destroyed.", object->Name()));
}

Ref<SceneObject> FindNearest(const SceneObject& top, std::string_view name) {
  // Breadth first: the vector serves as the queue and grows during the walk, hence the index
  // instead of an iterator. A child on a nearer level wins over a deeper one, and `top` itself is
  // not tested.
  std::vector<const SceneObject*> queue{&top};
  for (size_t next = 0; next < queue.size(); ++next) {
    for (const auto& child : queue[next]->Children()) {
      if (child->Name() == name) return child;
      queue.push_back(child.Get());
    }
  }
  return nullptr;
}

// A new object made like `original` is a component of the same class, whose component part lies where the original's
// does: no cast has to search the class tree for it.
Ref<Component> AsComponentLike(const Component& original, const Ref<Object>& made) {
  // The shift below holds only for objects of exactly the same class; in another class the
  // component part may lie elsewhere.
  if (const Object& madeObject = *made; typeid(madeObject) != typeid(original)) return Cast<Component>(made);
  const auto* const object = static_cast<const Object*>(&original);
  const ptrdiff_t shift = reinterpret_cast<const char*>(&original) - reinterpret_cast<const char*>(object);
  auto* const component = reinterpret_cast<Component*>(reinterpret_cast<char*>(made.Get()) + shift);
  // Shares the ownership count of `made` while pointing at its component part.
  return Ref<Component>(std::shared_ptr<Component>(made.Shared(), component));
}

}  // namespace

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<SceneObject>& parent) {
  RequireAlive(parent);
  const auto object = New<SceneObject>();
  object->_name = std::move(name);
  object->_layer = parent ? parent->_layer : 0;
  // Linked before the refresh, which reads the parent's activity: under a template the new object
  // stays inactive.
  object->Link(parent.Get());
  object->RefreshActivity();
  if (parent) parent->Notify(&Component::OnChildrenChanged);
  return object;
}

Ref<SceneObject> SceneObject::CreateRect(std::string name, const Ref<SceneObject>& parent) {
  const auto object = Create(std::move(name), parent);
  object->AddComponent<RectTransform>();
  return object;
}

Ref<SceneObject> SceneObject::Instantiate(const Ref<SceneObject>& parent, KeepWorldPose keep) {
  RequireAlive(this);
  RequireAlive(parent);
  StoredCopier copier;
  // Two passes: the whole tree is made and mapped before any field is copied, so a reference to a
  // later sibling or to an object above already finds its copy.
  const Ref<SceneObject> copy = CopyTree(copier);
  CopyFieldsTo(*copy, copier);

  copy->Link(parent.Get());
  // Under the same parent the copied local pose is already the same world pose; working it out again from the matrix
  // costs each of a few thousand clouds some trigonometry, and can only round it.
  if (keep == KeepWorldPose::Yes && parent.Get() != _parent) copy->SetWorldPose(LocalToWorld());
  // Hooks run only now, when the fields, the parent and the pose are all in place.
  copy->RefreshActivity();
  if (parent) parent->Notify(&Component::OnChildrenChanged);
  return copy;
}

// Makes the objects and empty components, without the stored fields. The marks for a template
// root, for keeping on scene load and for pending destruction are not taken over, so the copy of a
// template root is a live object.
Ref<SceneObject> SceneObject::CopyTree(StoredCopier& copier) const {
  const auto copy = New<SceneObject>();
  copier.Map(*this, copy);
  copy->_name = _name;
  copy->_layer = _layer;
  copy->_isActiveSelf = _isActiveSelf;
  copy->_localPosition = _localPosition;
  copy->_localEulerAngles = _localEulerAngles;
  copy->_localScale = _localScale;
  copy->_components.reserve(_components.size());
  for (const auto& component : _components) {
    copy->Attach(AsComponentLike(*component, StoredTypes::CreateLike(*component)));
    copier.Map(*component, copy->_components.back());
  }
  copy->_children.reserve(_children.size());
  for (const auto& child : _children) child->CopyTree(copier)->Link(copy.Get());
  return copy;
}

// Pairs originals and copies by index, which relies on CopyTree having kept the order of
// components and children and on no hook having run in between.
void SceneObject::CopyFieldsTo(SceneObject& copy, StoredCopier& copier) const {
  for (size_t index = 0; index < _components.size(); ++index)
    copier.CopyFields(*_components[index], *copy._components[index]);
  // Link and Attach counted with the default anchors; the real ones came only with the fields.
  copy.CountHanging();
  for (size_t index = 0; index < _children.size(); ++index)
    _children[index]->CopyFieldsTo(*copy._children[index], copier);
}

void SceneObject::Destroy() {
  // The pending flag keeps an object from being queued twice, and one already finishing is not
  // queued at all.
  if (!_isFinishing && !std::exchange(_isDestroyPending, true)) SceneState::Current().DoomedObjects.emplace_back(this);
}

void SceneObject::DestroyImmediate() {
  if (_isFinishing) return;
  // Taken beforehand, because Finish clears _parent.
  const Ref<SceneObject> parent = _parent;
  Finish();
  // The parent hears it once its list has been cleaned.
  if (parent && !SceneState::Current().IsDestroyingDoomed) parent->Notify(&Component::OnChildrenChanged);
}

// Everything below is disabled first, so that no destroy hook meets a neighbour that is still running.
void SceneObject::Finish() {
  // A destroy hook may destroy this object again; the flag turns that call into nothing.
  if (std::exchange(_isFinishing, true)) return;
  const Ref<SceneObject> held = this;
  // With _isFinishing set, this switches off the object and all below it.
  RefreshActivity();
  // Hooks may change the lists, so both loops walk copies.
  for (const auto& component : ShortCopy<Ref<Component>>(_components)) component->Finish();
  for (const auto& child : ShortCopy<Ref<SceneObject>>(_children)) child->Finish();

  // Read while the parent is still linked, so that a stale pose is worked out from where the
  // object last stood.
  _localToWorld = LocalToWorld();
  _isDestroyed = true;
  _isDestroyPending = false;
  _rect = nullptr;
  Leave();
  _freshChildren.clear();
  // Finished children still stand in this list, as Leave does not take them out of a finishing
  // parent's. Moving the list out first means that whatever their release sets off finds it empty.
  for (const auto& child : std::exchange(_children, {})) {
    child->_isListedFresh = false;
    child->_parent = nullptr;
  }
  std::exchange(_components, {}).clear();
  if (_lifetime) _lifetime->Cancel();
}

bool SceneObject::IsTemplate() const { return _parent ? _parent->IsTemplate() : _isTemplateRoot; }

std::string SceneObject::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

CancellationToken SceneObject::Lifetime() {
  if (!_lifetime) _lifetime.emplace();
  // Asked for after the destruction, the token comes already cancelled.
  if (_isDestroyed) _lifetime->Cancel();
  return _lifetime->Token();
}

void SceneObject::SetActive(bool isActive) {
  if (std::exchange(_isActiveSelf, isActive) == isActive) return;
  NoteRearranged();
  // Held before the hooks run, since one of them may move this object or drop its parent.
  const Ref<SceneObject> parent = _parent;
  RefreshActivity();
  if (parent) parent->Notify(&Component::OnChildrenChanged);
}

// All flags are set before the first hook runs, so that a hook sees the whole tree as it will be.
void SceneObject::RefreshActivity() {
  std::vector<Ref<Component>> changed;
  // At the top of the scene only a template root counts as below something inactive. The list
  // holds Refs, so a component that an earlier hook removes still exists at its turn.
  MarkActivity(_parent ? _parent->_isActiveInHierarchy : !_isTemplateRoot, changed);
  for (const auto& component : changed) component->Refresh();
}

void SceneObject::MarkActivity(bool isParentActive, std::vector<Ref<Component>>& changed) {
  const bool isActive = isParentActive && _isActiveSelf && !_isFinishing;
  // Unchanged activity here means unchanged activity below, so the walk ends. When a parent is
  // switched off, a child that was off by itself is not entered.
  if (std::exchange(_isActiveInHierarchy, isActive) == isActive) return;
  NoteWatchedChange();
  if (changed.capacity() == 0) changed.reserve(32);  // A new copy of a bubble switches on about that many at once.
  changed.insert(changed.end(), _components.begin(), _components.end());
  for (const auto& child : _children) child->MarkActivity(isActive, changed);
}

void SceneObject::SetParent(const Ref<SceneObject>& parent, KeepWorldPose keep) {
  if (parent.Get() == _parent || _isFinishing) return;
  RequireAlive(parent);
  // IsChildOf counts the object itself, so this also refuses making it its own parent.
  if (parent && parent->IsChildOf(*this)) throw Error(Format("{} cannot be moved below itself.", _name));

  // Unlink erases the list's Ref, which may be the last one.
  const Ref<SceneObject> held = this;
  const Ref<SceneObject> formerParent = _parent;
  const Affine pose = LocalToWorld();
  // Taken under the old parent, because a stretched size follows the parent's. With anchors 0 to 1
  // and no delta, a width of 400 moved under a parent 300 wide is kept by a delta of 100.
  const Vector2 size = _rect ? _rect->Size() : Vector2{};
  Unlink();
  Link(parent.Get());
  if (keep == KeepWorldPose::Yes) {
    if (_rect) _rect->SetSize(size);
    SetWorldPose(pose);
  }

  RefreshActivity();
  NotifyTree(&Component::OnParentChanged);
  if (_rect) NotifyRectChanged();
  for (const auto& changed : {formerParent, parent})
    if (changed) changed->Notify(&Component::OnChildrenChanged);
}

void SceneObject::Link(SceneObject* parent) {
  // Set first, because Siblings picks the list by it.
  _parent = parent;
  Siblings().emplace_back(this);
  CountHanging();
  RefreshWatched();
  MarkPoseStale();
}

void SceneObject::Unlink() {
  // Everything that looks up through _parent comes before it is cleared; otherwise the watchers
  // above and the former parent's counts would miss the change.
  NoteWatchedChange();
  UnlistFresh();
  // From the back: the youngest objects are the likeliest to go.
  auto& siblings = Siblings();
  const auto found = std::ranges::find(siblings.rbegin(), siblings.rend(), this, &Ref<SceneObject>::Get);
  // A reverse iterator's base lies one element further on: for index 3, found.base() is at 4 and
  // std::next(found).base() at 3, the one to erase.
  if (found != siblings.rend()) siblings.erase(std::next(found).base());
  NoteRearranged();
  UncountHanging();
  _parent = nullptr;
}

void SceneObject::Leave() {
  NoteWatchedChange();
  NoteRearranged();
  UncountHanging();
  // The finishing parent drops its whole list itself, so searching it for each child would be
  // wasted.
  if (_parent && _parent->_isFinishing) {
    _isListedFresh = false;
    _parent = nullptr;
    return;
  }
  SceneState& scene = SceneState::Current();
  if (!scene.IsDestroyingDoomed) return Unlink();
  UnlistFresh();
  if (!_parent) {
    scene.IsTopLevelLeft = true;
  } else if (!std::exchange(_parent->_hasLeavers, true)) {
    scene.LeftParents.emplace_back(_parent);
  }
  _parent = nullptr;
}

std::vector<Ref<SceneObject>>& SceneObject::Siblings() const {
  if (_parent) return _parent->_children;
  return _isTemplateRoot ? SceneState::Current().Templates : SceneState::Current().Roots;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  return this == &ancestor || (_parent && _parent->IsChildOf(ancestor));
}

int SceneObject::SiblingIndex() const {
  return static_cast<int>(std::ranges::find(Siblings(), this, &Ref<SceneObject>::Get) - Siblings().begin());
}

void SceneObject::SetSiblingIndex(int index) {
  if (_isFinishing) return;
  auto& siblings = Siblings();
  const auto from = siblings.begin() + SiblingIndex();
  // Indices out of range go to the nearest end, which is how SetAsLastSibling works with
  // INT32_MAX.
  const auto to = siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == to) return;
  // Rotation keeps the others in order: in A B C D E, moving index 1 to 3 gives A C D B E, and
  // moving 3 to 1 gives A D B C E.
  from < to ? std::rotate(from, from + 1, to + 1) : std::rotate(to, from, from + 1);
  NoteRearranged();
  if (_parent) _parent->Notify(&Component::OnChildrenChanged);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

Ref<SceneObject> SceneObject::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  // Commits to the nearest match of each step: if the nearest "Row" has no "Ok" below it, "Row/Ok"
  // gives null even when a farther "Row" has one.
  const Ref<SceneObject> step = FindNearest(*this, path.substr(0, slash));
  return step && slash != std::string_view::npos ? step->Find(path.substr(slash + 1)) : step;
}

Ref<RectTransform> SceneObject::GetRect() const { return _rect; }

void SceneObject::Watch() {
  // Only the first watcher changes the marks below. The version moves on at every Watch, so a
  // cache filled under an earlier one does not pass as current.
  if (_watchers++ == 0) RefreshWatched();
  _watchedVersion = ++_watchedChanges;
}

void SceneObject::Unwatch() {
  if (_watchers > 0 && --_watchers == 0) RefreshWatched();
  ++_watchedChanges;
}

// Whether an object is watched is kept on each one, so that only a change under a watched object looks up.
void SceneObject::RefreshWatched() {
  const bool isWatched = _watchers > 0 || (_parent && _parent->_isWatched);
  // A child's mark depends only on this one and its own watchers, so an unchanged mark ends the
  // walk.
  if (std::exchange(_isWatched, isWatched) == isWatched) return;
  for (const auto& child : _children) child->RefreshWatched();
}

void SceneObject::TellWatchers() {
  ++_watchedChanges;
  // A mark reaches everything below a watched object, so the first unmarked object proves that
  // nobody above it watches. The watched ones on the way all get the same new version.
  for (SceneObject* object = this; object && object->_isWatched; object = object->_parent)
    if (object->_watchers > 0) object->_watchedVersion = _watchedChanges;
}

void SceneObject::AddComponent(const Ref<Component>& component) {
  if (_isFinishing) throw NullReferenceError(Format("The scene object {} has been destroyed.", _name));
  // Attached first, so that the component has its owner when Refresh runs.
  Attach(component);
  MarkPoseStale();
  component->Refresh();
}

void SceneObject::Attach(const Ref<Component>& component) {
  component->_owner = this;
  _components.push_back(component);
  // Comparing the exact type is enough, as RectTransform is final, and it permits the static cast.
  if (const Component& added = *component; typeid(added) == typeid(RectTransform)) {
    _rect = static_cast<RectTransform*>(component.Get());
    NoteRearranged();
    // Children that were here before the rect now have one to hang on, so they are counted too.
    CountHanging(true);
  }
}

void SceneObject::Notify(void (Component::*hook)()) {
  // The size is read on each turn because a hook may add components, and the Ref keeps the current
  // one alive if its hook removes it.
  for (size_t index = 0; index < _components.size(); ++index) {
    const Ref<Component> component = _components[index];
    if (component->_isAwake && !component->_isFinishing) RunReporting([&] { (*component.*hook)(); });
  }
}

void SceneObject::NotifyTree(void (Component::*hook)()) {
  Notify(hook);
  for (const auto& child : ShortCopy<Ref<SceneObject>>(_children)) child->NotifyTree(hook);
}

std::vector<Ref<Component>> SceneObject::Search(StoredLinks::Fits fits, Reach reach, Inactive inactive,
                                                size_t limit) const {
  std::vector<Ref<Component>> found;
  if (reach != Reach::Parents) {
    Collect(fits, reach, inactive, limit, found);
    return found;
  }
  for (const SceneObject* object = this; object && found.size() < limit; object = object->_parent)
    if (inactive == Inactive::Include || object->_isActiveSelf) object->Collect(fits, reach, inactive, limit, found);
  return found;
}

// The answer points into an object's component list and holds only until that list changes, so
// take a Ref before running anything that could change it.
const Ref<Component>* SceneObject::SearchFirst(StoredLinks::Fits fits, Reach reach, Inactive inactive) const {
  switch (reach) {
    case Reach::Self:
      return FirstOwn(fits);
    case Reach::Children:
      return FirstBelow(fits, inactive);
    case Reach::Parents:
      for (const SceneObject* object = this; object; object = object->_parent)
        if (inactive == Inactive::Include || object->_isActiveSelf)
          if (const Ref<Component>* found = object->FirstOwn(fits)) return found;
      return nullptr;
  }
  std::unreachable();
}

const Ref<Component>* SceneObject::FirstOwn(StoredLinks::Fits fits) const {
  for (const auto& component : _components)
    if (fits(*component)) return &component;
  return nullptr;
}

const Ref<Component>* SceneObject::FirstBelow(StoredLinks::Fits fits, Inactive inactive) const {
  // The object itself is searched even when it is inactive; the filter applies to children and
  // prunes everything below one that is off.
  if (const Ref<Component>* found = FirstOwn(fits)) return found;
  for (const auto& child : _children)
    if (inactive == Inactive::Include || child->_isActiveSelf)
      if (const Ref<Component>* found = child->FirstBelow(fits, inactive)) return found;
  return nullptr;
}

void SceneObject::Collect(StoredLinks::Fits fits, Reach reach, Inactive inactive, size_t limit,
                          std::vector<Ref<Component>>& found) const {
  for (const auto& component : _components)
    if (found.size() < limit && fits(*component)) found.push_back(component);
  if (reach != Reach::Children) return;
  for (const auto& child : _children)
    if (found.size() < limit && (inactive == Inactive::Include || child->_isActiveSelf))
      child->Collect(fits, reach, inactive, limit, found);
}

Ref<Component> InstantiateOwnerOf(const Component& component, const Ref<SceneObject>& parent, KeepWorldPose keep) {
  const auto& originals = component.Owner()->Components();
  // The copy's components stand in the original's order, so the same index finds the counterpart.
  // The component must have an owner. Hooks have run by then, and at() throws if they have left
  // the list too short.
  const auto index = std::ranges::find(originals, &component, &Ref<Component>::Get) - originals.begin();
  return component.Owner()->Instantiate(parent, keep)->Components().at(static_cast<size_t>(index));
}

}  // namespace Tidewell
