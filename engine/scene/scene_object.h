#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/math/affine.h"
#include "engine/scene/component.h"

namespace Tidewell {

enum class KeepWorldPose { No, Yes };
enum class Inactive { Skip, Include };

// A node of the scene: a name, a pose, ordered children and ordered components. Y points up, in the world and on the
// canvas. A template is a SceneObject too, one that is outside the scene and never active.
class SceneObject final : public virtual Object {
public:
  // A new, active object under `parent`, or at the top of the scene.
  static Ref<SceneObject> Create(std::string name, const Ref<SceneObject>& parent = nullptr);

  // The same with a RectTransform, for the canvas.
  static Ref<SceneObject> CreateRect(std::string name, const Ref<SceneObject>& parent = nullptr);

  // A copy of a template or of a live object, with the references inside it pointing into the copy. OnAwake and
  // OnEnable have run when it returns, unless the copy is inactive.
  Ref<SceneObject> Instantiate(const Ref<SceneObject>& parent = nullptr, KeepWorldPose keep = KeepWorldPose::No);

  // Destroys the object and all below it at the end of the frame. Saying it twice is harmless.
  void Destroy();
  void DestroyImmediate();
  bool IsDestroyPending() const { return _isDestroyPending; }
  bool IsAlive() const override { return !_isDestroyed; }
  bool IsCopiedWithOwner() const override { return false; }
  bool IsTemplate() const;

  // For an object at the top of the scene.
  void KeepOnSceneLoad() { _isKeptOnSceneLoad = true; }

  const std::string& Name() const { return _name; }
  void SetName(std::string name) {
    _name = std::move(name);
    NoteWatchedChange();
  }
  std::string Path() const;  // "Canvas/Popup/Ok"

  // A number from 0 to 31, for the masks of cameras and point queries.
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  // Counts up with every object made, which gives a stable order.
  uint64_t Id() const { return _id; }

  bool IsActiveSelf() const { return _isActiveSelf; }
  bool IsActiveInHierarchy() const { return _isActiveInHierarchy; }
  void SetActive(bool isActive);

  Ref<SceneObject> Parent() const { return _parent; }
  void SetParent(const Ref<SceneObject>& parent, KeepWorldPose keep = KeepWorldPose::Yes);
  bool IsChildOf(const SceneObject& ancestor) const;  // At any depth; an object counts as its own.

  // The live list: copy it before a loop that may add, move or remove children.
  const std::vector<Ref<SceneObject>>& Children() const { return _children; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Counts the changes to the children other than one added at the end: one leaving, moving, being shown or hidden,
  // or gaining or losing its rect. What is kept of each child by its place holds while this stays.
  uint64_t ChildrenRearranged() const { return _childrenRearranged; }

  // The nearest descendant of that name; "Row/Ok" looks for each step below the one before.
  Ref<SceneObject> Find(std::string_view path) const;

  Vector3 LocalPosition() const;
  void SetLocalPosition(Vector3 position);
  Vector3 LocalEulerAngles() const { return _localEulerAngles; }
  void SetLocalEulerAngles(Vector3 degrees);
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 scale);

  Vector3 Position() const { return LocalToWorld().Origin; }
  void SetPosition(Vector3 position);
  Vector3 EulerAngles() const { return LocalToWorld().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees);
  Vector3 LossyScale() const { return LocalToWorld().Scale(); }

  const Affine& LocalToWorld() const { return _isPoseStale ? RefreshPose() : _localToWorld; }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().ApplyToPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return LocalToWorld().Inverse().ApplyToPoint(world); }

  // Changes whenever the world pose has, for caches of anything derived from it.
  uint32_t PoseVersion() const { return LocalToWorld(), _poseVersion; }

  // Null for an object of the world.
  Ref<RectTransform> GetRect() const;
  // The same without a share of it, for the walks that read the rectangles of many objects, as the layout's.
  RectTransform* RectOf() const { return _rect; }

  // For a cache of what is worked out from an object and all below it, as its rectangle on the screen. While the
  // object is watched, its WatchedVersion() changes at every change to the name, the pose, the size, the activity, the
  // components, the enabled flags or the children of that object or of any below it, and at what a component says of
  // itself (Component::NoteChange); a pose that moves with one above it counts once it has been read since.
  // WatchedChanges() counts every such change to any watched object. Each Watch is undone by one Unwatch.
  void Watch();
  void Unwatch();
  uint64_t WatchedVersion() const { return _watchedVersion; }
  static uint64_t WatchedChanges() { return _watchedChanges; }

  const std::vector<Ref<Component>>& Components() const { return _components; }
  void AddComponent(const Ref<Component>& component);

  template <class T, class... Args>
  Ref<T> AddComponent(Args&&... args) {
    Ref<T> component = New<T>(std::forward<Args>(args)...);
    AddComponent(component);
    return component;
  }

  // T is a component class or an interface. Searches include the object itself, and go depth first.
  template <class T>
  Ref<T> GetComponent() const {
    return First<T>(Reach::Self, Inactive::Include);
  }
  template <class T>
  Ref<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
    return First<T>(Reach::Parents, inactive);
  }
  template <class T>
  Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
    return First<T>(Reach::Children, inactive);
  }
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    return All<T>(Reach::Self, Inactive::Include);
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInParent(Inactive inactive = Inactive::Skip) const {
    return All<T>(Reach::Parents, inactive);
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
    return All<T>(Reach::Children, inactive);
  }

  // Cancelled when the object is destroyed.
  CancellationToken Lifetime();

private:
  friend class Component;
  friend class RectTransform;
  friend class SceneState;
  friend class TemplateBuilder;

  enum class Reach { Self, Parents, Children };

  template <class T>
  Ref<T> First(Reach reach, Inactive inactive) const {
    const Ref<Component>* const found = SearchFirst(&Detail::Fits<T>, reach, inactive);
    return found ? As<T>(*found) : nullptr;
  }

  template <class T>
  std::vector<Ref<T>> All(Reach reach, Inactive inactive) const {
    std::vector<Ref<T>> all;
    for (const auto& component : Search(&Detail::Fits<T>, reach, inactive, SIZE_MAX)) all.push_back(As<T>(component));
    return all;
  }

  std::vector<Ref<Component>> Search(StoredLinks::Fits fits, Reach reach, Inactive inactive, size_t limit) const;
  // The same for the first alone, which needs no list: a component as it stands among its object's.
  const Ref<Component>* SearchFirst(StoredLinks::Fits fits, Reach reach, Inactive inactive) const;
  const Ref<Component>* FirstOwn(StoredLinks::Fits fits) const;
  const Ref<Component>* FirstBelow(StoredLinks::Fits fits, Inactive inactive) const;
  void Collect(StoredLinks::Fits fits, Reach reach, Inactive inactive, size_t limit,
               std::vector<Ref<Component>>& found) const;

  Ref<SceneObject> CopyTree(StoredCopier& copier) const;
  void CopyFieldsTo(SceneObject& copy, StoredCopier& copier) const;
  void Attach(const Ref<Component>& component);
  void Link(SceneObject* parent);
  void Unlink();
  // Unlink for an object that goes. Under a parent that goes too, the parent drops all its children at once; while the
  // doomed objects of a frame go, each list that they leave is cleaned once, at the end, for all of them.
  void Leave();
  std::vector<Ref<SceneObject>>& Siblings() const;
  void RefreshActivity();
  void MarkActivity(bool isParentActive, std::vector<Ref<Component>>& changed);
  void Finish();
  void Notify(void (Component::*hook)());
  void NotifyTree(void (Component::*hook)());
  // The rect's size changed along the axes said, or may have.
  void NotifyRectChanged(bool alongX = true, bool alongY = true);
  // Counts again, in its parent, along which axes its rect hangs on the parent's size; with `children`, also for each
  // of its children, whose rects hang on its own.
  void CountHanging(bool children = false);
  void UncountHanging();
  void SetWorldPose(const Affine& pose);
  void MarkPoseStale();
  const Affine& RefreshPose() const;
  // Leaves its parent's list of the children whose poses are fresh.
  void UnlistFresh();
  void RefreshWatched();
  void NoteWatchedChange() {
    if (_isWatched) TellWatchers();
  }
  void TellWatchers();
  void NoteRearranged() {
    if (_parent) ++_parent->_childrenRearranged;
  }

  static inline uint64_t _lastId = 0;
  static inline uint64_t _watchedChanges = 0;

  uint64_t _id = ++_lastId;
  std::string _name;
  int _layer = 0;
  SceneObject* _parent = nullptr;  // A parent lets go of its children before it dies.
  RectTransform* _rect = nullptr;  // One of the components.
  std::vector<Ref<SceneObject>> _children;
  std::vector<Ref<Component>> _components;
  std::optional<CancellationSource> _lifetime;

  Vector3 _localPosition;
  Vector3 _localEulerAngles;
  Vector3 _localScale = Vector3::One();
  mutable Affine _localToWorld;
  mutable uint32_t _poseVersion = 0;
  mutable bool _isPoseStale = true;
  // Below a stale pose every pose is stale: only these children, whose poses were worked out since, can go stale with
  // this one, and a move of a long list's content reaches only the rows that were read since the last.
  mutable std::vector<SceneObject*> _freshChildren;
  mutable bool _isListedFresh = false;  // In its parent's _freshChildren.

  bool _isActiveSelf = true;
  bool _isActiveInHierarchy = false;
  bool _isTemplateRoot = false;
  bool _isKeptOnSceneLoad = false;
  bool _isDestroyPending = false;
  bool _isFinishing = false;
  bool _isDestroyed = false;
  bool _hasLeavers = false;  // Children that have gone still stand in the list.
  bool _isWatched = false;   // It, or one above it, is watched.
  uint16_t _watchers = 0;
  uint64_t _watchedVersion = 0;
  uint64_t _childrenRearranged = 0;
  // Along which axes its rect hangs on its parent's size, moving or stretching with it (1 across, 2 up), as counted in
  // the parent's _hanging: by axis, of its own children.
  uint8_t _hangs = 0;
  uint32_t _hanging[2] = {0, 0};
};

// Instantiates the object that a component stands on, and answers that component's copy.
Ref<Component> InstantiateOwnerOf(const Component& component, const Ref<SceneObject>& parent, KeepWorldPose keep);

template <class T>
Ref<T> Instantiate(const Ref<T>& component, const Ref<SceneObject>& parent = nullptr,
                   KeepWorldPose keep = KeepWorldPose::No) {
  return Cast<T>(InstantiateOwnerOf(*Cast<Component>(component), parent, keep));
}

}  // namespace Tidewell
