#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "base/math/vector.h"
#include "engine/scene/component.h"

namespace Tidewell {

enum class Axis { Horizontal, Vertical };
ENUM_NAMES(Axis, Horizontal, Vertical);

constexpr float Along(Vector2 vector, Axis axis) { return axis == Axis::Horizontal ? vector.X : vector.Y; }

constexpr Vector2 WithAlong(Vector2 vector, Axis axis, float value) {
  return axis == Axis::Horizontal ? Vector2{value, vector.Y} : Vector2{vector.X, value};
}

// How much room something wants along one axis. A negative value has no opinion.
struct LayoutSize {
  float Min = -1;
  float Preferred = -1;
  float Flexible = -1;  // Its share of what is left over.
};

// A component that knows how large its object would like to be. Heights are asked for once the widths are set.
class ILayoutElement : public virtual Object {
public:
  virtual LayoutSize Measure(Axis axis) const = 0;
  virtual int LayoutPriority() const { return 0; }
};

// A component that sets rectangles: its own object's, or as a group its children's.
class LayoutController : public Component {
public:
  virtual void SetLayout(Axis axis) = 0;
  virtual bool IsGroup() const { return false; }

protected:
  void SetDirty() const;
  void SetOwnSize(Axis axis, float size) const;

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectChanged() override { SetDirty(); }
  void OnParentChanged() override { SetDirty(); }
};

// Lays rectangles out in two passes, widths and then heights. A frame in which nothing was marked costs nothing.
struct Layout {
  // What all of an object's elements want together; nothing in it is negative.
  static LayoutSize SizeOf(const SceneObject& object, Axis axis);

  // Has the object, and the groups around it, laid out in this frame's Layout stage.
  static void MarkForRebuild(const Ref<SceneObject>& object);

  // A group that gave the object another size says so: its next pass over the object's parent lays the object out
  // again, where a pass over a long list goes only to the rows that it was told of.
  static void NoteResized(const SceneObject& object);

  static void RebuildImmediate(const Ref<SceneObject>& object);
  static void RebuildAllMarked();

  // What was marked among the children of a group's object since the group last asked, for a group that keeps what
  // it measured of each child: their ids, or `All` when the group has not asked before or too many came to keep.
  struct ChangedChildren {
    std::vector<uint64_t> Ids;  // In order.
    bool All = false;

    bool Has(uint64_t id) const;
  };
  static ChangedChildren TakeChangedChildren(const Component& group);

  // The places of the children with those ids among what is kept of each child by its place, in order. When the kept
  // ids rise with the places, as those of a list that has only grown at its end do, each is found by halving.
  template <class Kept>
  static std::vector<size_t> PlacesOf(const std::vector<uint64_t>& ids, std::span<const Kept> kept, bool rising) {
    std::vector<size_t> places;
    if (!rising) {
      const ChangedChildren changed{ids};
      for (size_t place = 0; place < kept.size(); ++place)
        if (changed.Has(kept[place].Id)) places.push_back(place);
      return places;
    }
    for (const uint64_t id : ids)
      if (const auto found = std::ranges::lower_bound(kept, id, {}, &Kept::Id); found != kept.end() && found->Id == id)
        places.push_back(static_cast<size_t>(found - kept.begin()));
    return places;
  }
  // Whether the kept ids rise from `from` on, given whether they did before it.
  template <class Kept>
  static bool RisesOn(const std::vector<Kept>& kept, size_t from, bool rising) {
    return (from == 0 || rising) &&
           std::ranges::is_sorted(kept.begin() + static_cast<ptrdiff_t>(from > 0 ? std::min(from, kept.size()) - 1 : 0),
                                  kept.end(), {}, &Kept::Id);
  }
};

}  // namespace Tidewell
