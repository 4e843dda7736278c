#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/math/affine.h"
#include "base/math/rect.h"
#include "base/object/ref.h"

namespace Tidewell {

class Canvas;
class CanvasGroup;
class RectTransform;
class SceneObject;

// Where on the screen an object stands, in pixels: the box round its rectangle's four corners, with `toScreen` its
// canvas's WorldToScreenTransform, given for the many objects of one canvas.
Rect SpanOnScreen(const SceneObject& object, const RectTransform& rect, const Affine& toScreen);
// The same as its own canvas shows it.
Rect SpanOnScreen(const SceneObject& object);

// Another control, or a button or counter of a screen, beside the part an arrow points at, on the screen in pixels. A
// passing one, as a notice that slides out, shows only for a moment.
struct Beside {
  Rect OnScreen;
  bool IsPassing = false;

  bool operator==(const Beside&) const = default;
};

// What an arrow at a part of the interface should leave in sight within its reach: what else a tap takes, and the
// buttons and counters of the screens, drawn as high as the part or higher and no higher than the arrow, shown and not
// lying under the part, as a popup's veil does; of a row in a scrolled list, what its list shows. The part's own
// controls, what holds it and the arrow are not among them. Only the canvases drawn from the part's up to the arrow's
// are walked, and of a scrolled list only the rows in its view. The canvases' roots and the objects a few steps below
// them are watched, with the groups that fade what they hold and the canvases' order, so that a walk is made again only
// once something there has changed, and then only below the objects under which it changed: a counter that swells
// walks its button again, not the whole screen.
class Surroundings {
public:
  Surroundings() = default;
  Surroundings(const Surroundings&) = delete;
  Surroundings& operator=(const Surroundings&) = delete;
  ~Surroundings() { Forget(); }

  const std::vector<Beside>& Others() const { return _others; }

  // Whether the canvases drawn, or anything on those walked, may have changed since the last walk.
  bool MayHaveChanged() const;
  // Whether what lies beside `target` within `reach` came out otherwise than before.
  bool Gather(const SceneObject& target, const SceneObject& arrow, const Rect& targetOnScreen, const Rect& reach);
  void Forget();

private:
  struct Group {
    Ref<CanvasGroup> Group;
    bool Hides = false;
  };
  // What stands above a walked object: the clip of a scrolled list's view, whether a tap reaches it, and the content
  // of the nearest scrolled list, whose rows out of its view are left out.
  struct Context {
    std::optional<Rect> Clip;
    bool Taps = true;
    const SceneObject* RowsOf = nullptr;

    bool operator==(const Context&) const = default;
  };
  // A watched object as it was last walked: what of its own lies beside the part, and its children each on its own;
  // or, as deep as the watching goes, what of its own and of all below it does.
  struct Node {
    Weak<SceneObject> Object;
    uint64_t Version = 0;
    bool IsWalked = false;
    Context Above;
    std::vector<Beside> Own;
    std::vector<Group> Groups;
    std::vector<Node> Children;
  };

  // How many steps below a canvas's root the objects are watched each on its own: a screen, and its buttons.
  static constexpr int WATCHED_DEPTH = 2;

  // Where an object is drawn among the canvases that sort for themselves: a higher place is drawn later.
  std::optional<size_t> DrawingPlace(const SceneObject& object) const;
  // The node of `object` among those walked before, where it most likely stands at `index` as before, taken out of
  // them; or a new one, watched.
  static Node TakeOrWatch(std::vector<Node>& before, size_t index, const Ref<SceneObject>& object);
  static void Unwatch(Node& node);
  static bool HasFaded(const Node& node);
  static void Collect(const Node& node, std::vector<Beside>& others);
  // Walks the object again where it or what stands above it changed since the last walk, or `isAnew`; of its children
  // only those under which something changed.
  void Update(Node& node, const SceneObject& root, const SceneObject& object, const Context& above,
              const Affine& toScreen, int depth, bool isAnew) const;
  // Whether a child of `object` may show: it is active, and a row of a scrolled list lies in the list's view.
  static bool Shows(const SceneObject& object, const SceneObject& child, const Context& above, const Context& below,
                    const Affine& toScreen);
  void Walk(const SceneObject& root, const SceneObject& object, const Context& above, const Affine& toScreen,
            std::vector<Beside>& others, std::vector<Group>& groups) const;
  // Takes in what of the object's own lies beside the part; none when nothing below it can, as under a group that has
  // faded it out or in a canvas that has a place of its own in the order. Else what stands above its children.
  std::optional<Context> Visit(const SceneObject& root, const SceneObject& object, Context context,
                               const Affine& toScreen, std::vector<Beside>& others, std::vector<Group>& groups) const;

  std::vector<Beside> _others;
  std::vector<Node> _roots;
  std::vector<Ref<Canvas>> _order;
  bool _hasOrder = false;
  uint64_t _orderChanges = 0;
  bool _isGathered = false;
  const SceneObject* _target = nullptr;
  const SceneObject* _arrow = nullptr;
  Rect _targetOnScreen;
  Rect _reach;
};

}  // namespace Tidewell
