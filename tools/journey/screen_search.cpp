#include "tools/journey/screen_search.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/controls/selectable.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/text/text_layout.h"
#include "engine/world/collider.h"
#include "engine/world/world_text.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location/input/pointer/raycast_utility.h"

namespace Tidewell {
namespace {

using SceneObjects = std::vector<Ref<SceneObject>>;

std::map<std::string, TargetFinder>& TargetKinds() {
  static std::map<std::string, TargetFinder> kinds;
  return kinds;
}

struct PointKind {
  PointFinder Find;
  PointOf Of;
};

std::map<std::string, PointKind>& PointKinds() {
  static std::map<std::string, PointKind> kinds;
  return kinds;
}

// What shows on the screen at one moment: what the canvases draw, the graphics of it that a player sees, and every
// object that holds one of those at any depth. One search gathers it once, however many objects it then looks at.
struct ShownScreen {
  std::vector<EventSystem::ShownCanvas> Canvases;
  std::vector<Ref<Graphic>> Graphics;
  std::unordered_set<const SceneObject*> HoldersOfShown;

  bool ShowsPartOf(const SceneObject& object) const { return HoldersOfShown.contains(&object); }
};

ShownScreen LookAtScreen() {
  ShownScreen screen{.Canvases = EventSystem::ShownCanvases()};
  for (const auto& [canvas, graphics] : screen.Canvases) {
    const Affine toScreen = canvas->WorldToScreenTransform();
    for (const Canvas::Shown& shown : graphics) {
      const Rect area = shown.Item->GetRect()->WorldRect();
      const bool isInSight = area.Width > 0 && (!shown.Clip || shown.Clip->Contains(area.Center()));
      if (shown.Alpha > 0.05f && isInSight && Screen::Area().Contains(toScreen.ApplyToPoint(area.Center()).XY()))
        screen.Graphics.push_back(shown.Item);
    }
  }
  for (const auto& graphic : screen.Graphics)
    for (const SceneObject* holder = graphic->Owner().Get(); holder && screen.HoldersOfShown.insert(holder).second;
         holder = holder->Parent().Get()) {
    }
  return screen;
}

// The last step names the object itself, the others its ancestors in order, with any objects between them.
bool IsAtPath(const SceneObject& object, const std::vector<std::string>& steps) {
  if (object.Name() != steps.back()) return false;
  auto step = steps.rbegin();
  for (const SceneObject* above = &object; above && step != steps.rend(); above = above->Parent().Get())
    if (above->Name() == *step) ++step;
  return step == steps.rend();
}

void CollectAtPath(const SceneObjects& objects, const std::vector<std::string>& steps, SceneObjects& found) {
  for (const auto& object : objects) {
    if (IsAtPath(*object, steps)) found.push_back(object);
    CollectAtPath(object->Children(), steps, found);
  }
}

// A text as the player reads it: a space that keeps a count with its name on one line is a space.
std::string AsRead(std::string text) {
  static constexpr std::string_view NoBreakSpace = "\u00a0";
  for (size_t at = text.find(NoBreakSpace); at != std::string::npos; at = text.find(NoBreakSpace, at))
    text.replace(at, NoBreakSpace.size(), " ");
  return text;
}

SceneObjects ObjectsNamedBy(const std::string& target) {
  SceneObjects found;
  if (target.starts_with('"')) {
    const std::string text = target.substr(1, target.size() - 2);
    for (const auto& label : Scene::FindAll<TextLabel>())
      if (AsRead(label->GetLayout().PlainText()).contains(text)) found.push_back(label->Owner());
    // And what is written on the map, such as a button of the season's path.
    for (const auto& label : Scene::FindAll<WorldText>())
      if (AsRead(label->Text()).contains(text)) found.push_back(label->Owner());
    return found;
  }
  for (const auto& [prefix, finder] : TargetKinds())
    if (target.starts_with(prefix)) return finder(target.substr(prefix.size()));
  CollectAtPath(Scene::Roots(), Split(target, "/"), found);
  return found;
}

// The pointer passes through a text to the control that it labels, so a hit above the object counts too.
Sighting SightOnCanvas(const SceneObject& object, const ShownScreen& screen) {
  const Vector2 point = LocalToScreenPoint(object, object.GetRect()->LocalRect().Center());
  if (!screen.ShowsPartOf(object)) return {point, false, "is hidden"};
  // What has only just come up lets the touch through to what stood there: a player sees it first.
  if (EventSystem::LetsPressesThrough(Ref<SceneObject>(const_cast<SceneObject*>(&object))))
    return {point, true, "is settling"};
  const auto hits = EventSystem::RaycastAll(point, screen.Canvases);
  if (hits.empty()) return {point, true, "takes no touch"};

  const Ref<SceneObject> hit = hits.front().Target;
  const auto control = hit->GetComponentInParent<Selectable>();
  const bool isReached = hit->IsChildOf(object) || object.IsChildOf(control ? *control->Owner() : *hit);
  if (!isReached) return {point, true, "is covered by " + hit->Path()};
  // What came up by itself takes a touch once it has settled, as a player sees it first.
  return {point, true, EventSystem::IsHeldOff(hit) ? "is settling" : ""};
}

// Whether a touch at that point of the world reaches the object, and no other item stacked with it there: a touch on
// a stack goes to its top, and taps again walk down through it, as the map hands them on.
bool IsAloneThere(const SceneObject& object, Vector2 world) {
  return std::ranges::all_of(RaycastUtility::GetIntersections({world.X, world.Y, 0}), [&](const Intersection& hit) {
    const auto listener = hit.GameObject->GetComponentInParent<IInputListener>();
    return !listener || !listener->Clickable() || hit.GameObject->IsChildOf(object);
  });
}

// Whether a first touch at that point of the world reaches the object: what the map takes first there is a part of it.
bool IsOnTopThere(const SceneObject& object, Vector2 world) {
  for (const Intersection& hit : RaycastUtility::GetIntersections({world.X, world.Y, 0})) {
    const auto listener = hit.GameObject->GetComponentInParent<IInputListener>();
    if (listener && listener->Clickable()) return hit.GameObject->IsChildOf(object);
  }
  return false;
}

Sighting SightInWorld(const SceneObject& object, const ShownScreen& screen) {
  const auto collider = object.GetComponentInChildren<Collider2D>();
  // A renderer switched off draws nothing: the object shows through one that draws.
  Ref<Renderer> renderer;
  for (const auto& each : object.GetComponentsInChildren<Renderer>())
    if (each->IsActiveAndEnabled()) {
      renderer = each;
      break;
    }
  const auto cameras = Camera::All();
  const auto camera = std::ranges::find_if(cameras, [&](const auto& each) { return each->ShowsLayer(object.Layer()); });
  if (camera == cameras.end() || (!collider && !renderer)) return {{}, false, "is hidden"};

  const Vector2 middle = (collider ? collider->Bounds() : renderer->Bounds()).Center();
  const Vector2 point = (*camera)->WorldToScreenPoint(middle).XY();
  if (!Screen::Area().Contains(point)) return {point, false, "is off the screen"};
  const auto hits = EventSystem::RaycastAll(point, screen.Canvases);
  if (hits.empty() && (!collider || IsAloneThere(object, middle))) return {point, true};
  // Something of the interface, or another item, lies over its middle: a player touches a part of it that shows
  // alone. Where there is none, a part clear of the interface will do.
  if (collider) {
    const Rect bounds = collider->Bounds();
    std::optional<Vector2> onTop;
    std::optional<Vector2> clearOfInterface;
    for (int row = 1; row < 6; ++row)
      for (int column = 1; column < 6; ++column) {
        const Vector2 world = bounds.Min() + Vector2{bounds.Width * column / 6, bounds.Height * row / 6};
        const Vector2 spot = (*camera)->WorldToScreenPoint(world).XY();
        if (!collider->OverlapPoint(world) || !Screen::Area().Contains(spot) ||
            !EventSystem::RaycastAll(spot, screen.Canvases).empty())
          continue;
        if (IsAloneThere(object, world)) return {spot, true};
        if (!onTop && IsOnTopThere(object, world)) onTop = spot;
        if (!clearOfInterface) clearOfInterface = spot;
      }
    // Where it stands alone nowhere, as a dairy that a passing cyclist crosses, a part of it in front of the rest.
    if (hits.empty() && IsOnTopThere(object, middle)) return {point, true};
    if (onTop) return {*onTop, true};
    if (hits.empty()) return {point, true};
    if (clearOfInterface) return {*clearOfInterface, true};
  }
  if (hits.empty()) return {point, true};
  return {point, true, "is covered by " + hits.front().Target->Path()};
}

Sighting Sight(const SceneObject& object, const ShownScreen& screen) {
  if (!object.IsActiveInHierarchy()) return {{}, false, "is hidden"};
  return object.GetRect() && Canvas::Of(object) ? SightOnCanvas(object, screen) : SightInWorld(object, screen);
}

std::optional<Vector2> ReadPoint(const std::string& target) {
  // A finger in from the middle of one edge of the screen, whatever its size.
  constexpr float Finger = 80;
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  if (target == "edge:right") return Vector2(width - Finger, height / 2);
  if (target == "edge:left") return Vector2(Finger, height / 2);
  if (target == "edge:top") return Vector2(width / 2, height - Finger);
  if (target == "edge:bottom") return Vector2(width / 2, Finger);
  const auto numbers = Split(target, ",");
  const auto x = ParseDouble(numbers.front());
  const auto y = ParseDouble(numbers.back());
  if (numbers.size() != 2 || !x || !y) return std::nullopt;
  return Vector2(*x, Screen::Height() - *y);
}

// Nothing of the interface nor of the world takes a touch there.
bool IsOpenGround(Vector2 point, const ShownScreen& screen, const std::vector<Ref<Camera>>& cameras) {
  if (!EventSystem::RaycastAll(point, screen.Canvases).empty()) return false;
  return std::ranges::none_of(cameras, [&](const Ref<Camera>& camera) {
    return !RaycastUtility::GetIntersections(camera->ScreenToWorldPoint({point.X, point.Y, 0})).empty();
  });
}

// The point of open ground nearest the middle of the screen, looked for in rings a few fingers apart.
Sighting OpenGround() {
  const ShownScreen screen = LookAtScreen();
  const auto cameras = Camera::All();
  const Rect area = Screen::Area();
  const Vector2 middle = area.Center();
  constexpr float Spacing = 24;
  for (float radius = 0; radius < std::max(area.Width, area.Height); radius += Spacing) {
    const int steps = std::max(1, static_cast<int>(2 * std::numbers::pi_v<float> * radius / Spacing));
    for (int step = 0; step < steps; ++step) {
      const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(step) / static_cast<float>(steps);
      const Vector2 point = middle + Vector2{std::cos(angle), std::sin(angle)} * radius;
      if (area.Contains(point) && IsOpenGround(point, screen, cameras)) return {point, true};
    }
  }
  return {middle, false, "is nowhere: something takes a touch all over the screen"};
}

// Of the labels that hold a quoted text, those that read exactly that, where there are any: a list is then scrolled
// towards "Ads", and not held back by an "Ads off" elsewhere.
SceneObjects NarrowedToExactText(SceneObjects found, const std::string& target) {
  if (!target.starts_with('"')) return found;
  const std::string text = target.substr(1, target.size() - 2);
  SceneObjects exact;
  for (const auto& object : found) {
    const auto label = object->GetComponent<TextLabel>();
    const auto written = object->GetComponent<WorldText>();
    if ((label && AsRead(label->GetLayout().PlainText()) == text) || (written && AsRead(written->Text()) == text))
      exact.push_back(object);
  }
  return exact.empty() ? found : exact;
}

// The part of the screen that a list's viewport covers.
Rect SeenArea(const ScrollRect& list) {
  const Ref<RectTransform> viewport = list.Viewport();
  const Rect area = viewport->LocalRect();
  const Vector2 low = LocalToScreenPoint(*viewport->Owner(), area.Min());
  const Vector2 high = LocalToScreenPoint(*viewport->Owner(), area.Min() + Vector2{area.Width, area.Height});
  return Rect::FromMinMax({std::min(low.X, high.X), std::min(low.Y, high.Y)},
                          {std::max(low.X, high.X), std::max(low.Y, high.Y)});
}

std::string WithoutNumber(std::string target) {
  if (const size_t mark = target.rfind('#'); mark != std::string::npos && ParseInteger(target.substr(mark + 1)))
    target.resize(mark);
  return target;
}

}  // namespace

std::optional<Rect> ListAreaOf(std::string target) {
  target = WithoutNumber(std::move(target));
  for (const auto& object : NarrowedToExactText(ObjectsNamedBy(target), target)) {
    if (!object->IsActiveInHierarchy()) continue;
    auto list = object->GetComponent<ScrollRect>();
    if (!list) list = object->GetComponentInParent<ScrollRect>();
    if (list && list->Viewport()) return SeenArea(*list);
  }
  return std::nullopt;
}

std::optional<ListDrag> DragTowardsInList(std::string target) {
  if (ReadPoint(target)) return std::nullopt;
  target = WithoutNumber(std::move(target));
  // Only when every match lies beyond its list's edge: one in view is merely not shown yet, as while a popup opens.
  std::optional<ListDrag> drag;
  for (const auto& object : NarrowedToExactText(ObjectsNamedBy(target), target)) {
    if (!object->IsActiveInHierarchy() || !object->GetRect()) continue;
    const auto list = object->GetComponentInParent<ScrollRect>();
    if (!list || !list->Content() || !object->IsChildOf(*list->Content()->Owner())) return std::nullopt;
    const Rect seen = SeenArea(*list);
    const Vector2 point = LocalToScreenPoint(*object, object->GetRect()->LocalRect().Center());
    Vector2 shift{0, 0};
    if (point.Y < seen.Y) shift.Y = std::min(seen.Y - point.Y + 40, seen.Height * 0.4f);
    if (point.Y > seen.Y + seen.Height) shift.Y = -std::min(point.Y - seen.Y - seen.Height + 40, seen.Height * 0.4f);
    if (point.X < seen.X) shift.X = std::min(seen.X - point.X + 40, seen.Width * 0.4f);
    if (point.X > seen.X + seen.Width) shift.X = -std::min(point.X - seen.X - seen.Width + 40, seen.Width * 0.4f);
    if (shift.X == 0 && shift.Y == 0) return std::nullopt;
    const Vector2 middle = seen.Min() + Vector2{seen.Width, seen.Height} / 2;
    if (!drag) drag = ListDrag{middle - shift / 2, middle + shift / 2};
  }
  return drag;
}

Sighting LookFor(std::string target) {
  if (const auto point = ReadPoint(target)) return {*point, true};
  if (target == "ground") return OpenGround();
  for (const auto& [prefix, kind] : PointKinds()) {
    if (!target.starts_with(prefix)) continue;
    const auto point = kind.Find(target.substr(prefix.size()));
    if (!point) return {{}, false, "is not there"};
    if (!Screen::Area().Contains(*point)) return {*point, false, "is off the screen"};
    if (kind.Of == PointOf::Screen) return {*point, true};
    const auto hits = EventSystem::RaycastAll(*point, EventSystem::ShownCanvases());
    return {*point, true, hits.empty() ? "" : "is covered by " + hits.front().Target->Path()};
  }
  const size_t mark = target.rfind('#');
  const auto number = mark == std::string::npos ? std::nullopt : ParseInteger(target.substr(mark + 1));
  if (number) target.resize(mark);

  std::multimap<int, Sighting> ranked;
  const SceneObjects objects = ObjectsNamedBy(target);
  if (objects.empty()) return {{}, false, "is not there"};
  const ShownScreen screen = LookAtScreen();
  for (const auto& object : objects) {
    const Sighting sighting = Sight(*object, screen);
    ranked.emplace(sighting.Obstacle.empty() ? 0 : sighting.IsVisible ? 1 : 2, sighting);
  }
  if (number.value_or(1) < 1 || number.value_or(1) > std::ssize(ranked)) return {{}, false, "is not there"};
  return std::next(ranked.begin(), number.value_or(1) - 1)->second;
}

Sighting LookFor(const SceneObject& object) { return Sight(object, LookAtScreen()); }

bool RegisterTargetKind(std::string prefix, TargetFinder finder) {
  return TargetKinds().emplace(std::move(prefix), finder).second;
}

bool RegisterPointKind(std::string prefix, PointFinder finder, PointOf of) {
  return PointKinds().emplace(std::move(prefix), PointKind{finder, of}).second;
}

std::vector<Vector2> TouchableControls() {
  std::vector<Vector2> points;
  const ShownScreen screen = LookAtScreen();
  for (const auto& graphic : screen.Graphics) {
    if (!graphic->IsRaycastTarget()) continue;
    if (const Sighting sighting = Sight(*graphic->Owner(), screen); sighting.Obstacle.empty())
      points.push_back(sighting.Point);
  }
  return points;
}

std::string DescribeScreen() {
  std::string lines;
  const ShownScreen screen = LookAtScreen();
  for (const auto& graphic : screen.Graphics) {
    const auto label = As<TextLabel>(graphic);
    if (label ? label->Text().empty() : !graphic->Owner()->GetComponent<Selectable>()) continue;
    const Vector2 point = Sight(*graphic->Owner(), screen).Point;
    lines += Format("  {:4.0f},{:<4.0f} {}", point.X, Screen::Area().Height - point.Y, graphic->Owner()->Path());
    if (label)
      lines += Format(" \"{}\"{}", label->GetLayout().PlainText(), label->GetLayout().Overflows() ? " OVERFLOWS" : "");
    lines += '\n';
  }
  return lines;
}

std::string SqueezedTexts(float share) {
  const auto hasLetters = [](std::string_view text) {
    return std::ranges::any_of(text, [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
  };
  // A sign such as "?", "+" or a single digit on a round button is small by design; words and counts of two digits or
  // more are what must have room.
  const auto needsRoom = [&](const std::string& text) {
    return std::ranges::count_if(text, [](unsigned char c) { return std::isdigit(c); }) >= 2 || hasLetters(text);
  };
  // A count that the wrapping set on a line of its own reads apart from the words that say what it counts.
  const auto countAlone = [&](const TextLayout& layout) {
    for (int line = 1; line < layout.LineCount(); ++line) {
      const std::string before = layout.LineText(line - 1);
      const std::string text = layout.LineText(line);
      if (!before.ends_with('\n') && !hasLetters(text) &&
          std::ranges::any_of(text, [](unsigned char c) { return std::isdigit(c); }) && hasLetters(before))
        return true;
    }
    return false;
  };
  std::string lines;
  const auto look = [&](const SceneObject& owner, const std::string& text, const TextLayout& layout, float size) {
    if (!needsRoom(text)) return;
    const bool alone = countAlone(layout);
    if (!alone && !layout.Overflows() && layout.FontSize() >= share * size) return;
    lines += Format("  {} \"{}\" at {:.0f} of {:.0f}{}{}\n", owner.Path(), layout.PlainText(), layout.FontSize(), size,
                    layout.Overflows() ? ", overflowing" : "", alone ? ", its count on a line of its own" : "");
  };
  for (const auto& graphic : LookAtScreen().Graphics)
    if (const auto label = As<TextLabel>(graphic))
      look(*graphic->Owner(), label->Text(), label->GetLayout(), label->FontSize());
  // And what is written on the map itself, such as the names and counts along the season's path.
  for (const auto& written : Scene::FindAll<WorldText>())
    if (written->IsVisible()) look(*written->Owner(), written->Text(), written->GetLayout(), written->FontSize());
  return lines;
}

}  // namespace Tidewell
