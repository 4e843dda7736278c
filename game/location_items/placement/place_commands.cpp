#include "game/location_items/placement/place_commands.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {
namespace {

// Traces a quarter of the ring, and mirrors each of its cells into the other three.
template <class Test>
std::optional<Vector2Int> FindOnRing(Vector2Int center, int radius, const Test& fits) {
  for (int x = 0, y = radius, error = 2 - 2 * radius; y >= 0;) {
    for (const Vector2Int offset : {Vector2Int{x, y}, {x, -y}, {-x, -y}, {-x, y}})
      if (fits(center + offset)) return center + offset;
    if (error < 0) {
      error += 2 * ++x + 1;
    } else if (error > 0) {
      error -= 2 * --y + 1;
    } else {
      error += 2 * (++x - y--);
    }
  }
  return std::nullopt;
}

// The picture of an item that does not stand yet, from its look, measured from the place of its cell: its tap outlines,
// and beyond them whatever else it draws, as the yacht club's boat moored beside the clubhouse. A renderer whose box
// takes in an outline is the art that the outline traces, and counts by the outline, which is tighter.
class NewPicture {
public:
  explicit NewPicture(const SceneObject& look) : _origin(look.LocalToWorld().Origin.XY()) {
    _outlines = look.GetComponentsInChildren<Collider2D>();
    std::optional<Rect> bounds;
    const auto add = [&](const Rect& rect) { bounds = bounds ? bounds->Union(rect) : rect; };
    for (const auto& outline : _outlines) add(outline->Bounds());
    for (const auto& renderer : look.GetComponentsInChildren<Renderer>()) {
      const Rect drawn = renderer->Bounds();
      const auto traced = [&](const Ref<Collider2D>& outline) {
        return drawn.Contains(outline->Bounds().Min()) && drawn.Contains(outline->Bounds().Max());
      };
      if (!renderer->IsEnabled() || std::ranges::any_of(_outlines, traced)) continue;
      _beyond.push_back(drawn);
      add(drawn);
    }
    _bounds = bounds ? Rect{bounds->X - _origin.X, bounds->Y - _origin.Y, bounds->Width, bounds->Height} : Rect{};
  }

  // From the place of the cell.
  const Rect& Bounds() const { return _bounds; }
  bool Covers(Vector2 offset) const {
    const Vector2 point = _origin + offset;
    return std::ranges::any_of(_outlines, [&](const auto& outline) { return outline->OverlapPoint(point); }) ||
           std::ranges::any_of(_beyond, [&](const Rect& drawn) { return drawn.Contains(point); });
  }

private:
  Vector2 _origin;
  std::vector<Ref<Collider2D>> _outlines;
  std::vector<Rect> _beyond;
  Rect _bounds;
};

// What the pictures of the items of other kinds cover, by their tap outlines, in squares of the world. It is gathered
// at the first question, since most places fail on their cells alone, and only from items within the search's reach.
class DrawnItems {
public:
  DrawnItems(const ILocationGrid& grid, std::string ownKind, Vector2Int center, int reach)
      : _grid(grid), _ownKind(std::move(ownKind)), _center(center), _reach(reach) {}

  bool Cover(Vector2Int cell) { return Cover(_grid.GetWorldPosition(cell).XY()); }

  bool Cover(Vector2 point) {
    if (!_isGathered) Gather();
    const auto found = _bySquare.find(SquareOf(point));
    if (found == _bySquare.end()) return false;
    return std::ranges::any_of(found->second, [&](const auto& collider) { return collider->OverlapPoint(point); });
  }

  // Whether a new picture standing at the cell would lie over the picture of another kind's item, looked at in steps
  // finer than the thinnest of them, a lantern's post.
  bool Overlaps(const NewPicture& picture, Vector2Int cell) {
    constexpr float Step = 0.2f;
    const Vector2 place = _grid.GetWorldPosition(cell).XY();
    const Rect& bounds = picture.Bounds();
    for (float x = bounds.X + Step / 2; x < bounds.Max().X; x += Step)
      for (float y = bounds.Y + Step / 2; y < bounds.Max().Y; y += Step)
        if (picture.Covers({x, y}) && Cover(place + Vector2{x, y})) return true;
    return false;
  }

  // Whether a footprint of another kind lies within what a new picture over this footprint would cover: the cells
  // straight behind it, up to about as high as the footprint is wide, where a building's picture rises. The new item
  // would hide that one, and the door or counter at its front, from the player.
  bool IsHiddenBehind(Vector2Int cell, Vector2Int dimensions) {
    if (!Rises(dimensions)) return false;
    if (!_isGathered) Gather();
    Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector2Int own : FootprintCells(cell, dimensions)) {
      const Vector2 point = _grid.GetWorldPosition(own).XY();
      low = {std::min(low.X, point.X), std::min(low.Y, point.Y)};
      high = {std::max(high.X, point.X), std::max(high.Y, point.Y)};
    }
    const float rise = high.X - low.X;
    const Vector2 from{low.X, high.Y}, to{high.X, high.Y + rise};
    const Vector2Int first = SquareOf(from), last = SquareOf(to);
    for (int x = first.X; x <= last.X; ++x)
      for (int y = first.Y; y <= last.Y; ++y) {
        const auto found = _footprintsBySquare.find({x, y});
        if (found == _footprintsBySquare.end()) continue;
        for (const Vector2 point : found->second)
          if (point.X > from.X && point.X < to.X && point.Y > from.Y && point.Y <= to.Y) return true;
      }
    return false;
  }

  // Fields, paths and the small things lie flat or nearly so: only a building's picture rises.
  static bool Rises(Vector2Int dimensions) { return std::min(dimensions.X, dimensions.Y) >= BuildingWidth; }

private:
  static constexpr float SquareSize = 2;
  static constexpr int BuildingWidth = 3;

  static Vector2Int SquareOf(Vector2 point) {
    return {FloorToInt(point.X / SquareSize), FloorToInt(point.Y / SquareSize)};
  }

  void Gather() {
    _isGathered = true;
    for (const Ref<ILocationItem>& item : LocationItemsUtility::Provider()->GetLocationItems()) {
      const Vector2Int offset = item->Model()->AxialPosition() - _center;
      if (item->Uid() == _ownKind || std::max(std::abs(offset.X), std::abs(offset.Y)) > _reach) continue;
      if (const Ref<IView> view = LiveViewOf(*item))
        for (const auto& collider : view->GameObject()->GetComponentsInChildren<Collider2D>()) Add(collider);
      for (const Vector2Int taken : FootprintCells(item->Model()->AxialPosition(), item->Dimensions())) {
        const Vector2 point = _grid.GetWorldPosition(taken).XY();
        _footprintsBySquare[SquareOf(point)].push_back(point);
      }
    }
  }

  void Add(const Ref<Collider2D>& collider) {
    const Rect bounds = collider->Bounds();
    const Vector2Int low = SquareOf(bounds.Min()), high = SquareOf(bounds.Max());
    for (int x = low.X; x <= high.X; ++x)
      for (int y = low.Y; y <= high.Y; ++y) _bySquare[{x, y}].push_back(collider);
  }

  const ILocationGrid& _grid;
  std::string _ownKind;
  Vector2Int _center;
  int _reach = 0;
  bool _isGathered = false;
  std::unordered_map<Vector2Int, std::vector<Ref<Collider2D>>, CellHash> _bySquare;
  std::unordered_map<Vector2Int, std::vector<Vector2>, CellHash> _footprintsBySquare;
};

// Whether the place has the room asked for: a new building is not offered squeezed in against others, hidden behind
// a tall one or with its picture over another's, while fields still join their row.
bool HasRoom(const ILocationGrid& grid, DrawnItems& drawn, Vector2Int cell, Vector2Int dimensions,
             const std::string& ownKind, PlacingRoom room, const NewPicture* picture) {
  const Ref<ILocationItemsProvider> items = LocationItemsUtility::Provider();
  const auto isOther = [&](const Ref<ILocationItem>& item) { return item->Uid() != ownKind; };
  const auto isTaken = [&](Vector2Int around) {
    return grid.HasCellMask(around, TownLocationCellMask::LocationItem) &&
           std::ranges::any_of(items->GetLocationItemsByPosition(around), isOther);
  };
  const auto isCovered = [&](Vector2Int around) { return drawn.Cover(around); };
  const auto ring = FootprintCells(cell - Vector2Int{1, 1}, dimensions + Vector2Int{2, 2});
  const bool isRoomy = room == PlacingRoom::AroundIt
                           ? std::ranges::none_of(ring, isTaken) && std::ranges::none_of(ring, isCovered)
                           : (!DrawnItems::Rises(dimensions) || std::ranges::none_of(ring, isTaken)) &&
                                 std::ranges::none_of(FootprintCells(cell, dimensions), isCovered);
  return isRoomy && !drawn.IsHiddenBehind(cell, dimensions) &&
         !(picture && DrawnItems::Rises(dimensions) && drawn.Overlaps(*picture, cell));
}

bool IsWithin(const Rect& inner, const Rect& outer) {
  return inner.X >= outer.X && inner.Y >= outer.Y && inner.Max().X <= outer.Max().X && inner.Max().Y <= outer.Max().Y;
}

}  // namespace

Task<> PlaceLocationItemCommand::Execute(this PlaceLocationItemCommand self) {
  Ref<ILocationItemModel> model;
  if (self.Item) {
    co_await MoveLocationItemCommand{self.Context, self.Item, self.AxialPosition, true}.Execute();
    model = self.Item->Model();
  } else {
    model =
        co_await CreateLocationItemCommand{
            .Context = self.Context, .Config = self.Config, .AxialPosition = self.AxialPosition, .State = self.State}
            .Execute();
  }
  if (self.SelectLocationItem) SelectLocationItemCommand{.ItemId = model->ItemId(), .Select = true}.Execute().Forget();
}

// On the main thread, where the grid changes: even a search that finds nothing is only some ten thousand look-ups, or
// with room round the footprint, a few times that.
Task<Vector2Int> FindOptimalLocationPositionCommand::Execute() const {
  return Task<Vector2Int>::FromResult(Find().value_or(StartPosition));
}

std::optional<Vector2Int> FindOptimalLocationPositionCommand::Find() const {
  const Ref<ILocationGrid> grid = Placement::Grid();
  if (!grid) return std::nullopt;
  constexpr int PictureReach = 8;  // The cells by which a tall picture may stand out of its footprint.
  std::optional<DrawnItems> drawn;
  if (grid && !RoomFor.empty())
    drawn.emplace(*grid, RoomFor, StartPosition, MaximalRange + std::max(Dimensions.X, Dimensions.Y) + PictureReach);
  std::optional<NewPicture> picture;
  if ((drawn || Within) && Look) picture.emplace(*Look);
  const auto isSeen = [&](Vector2Int cell) {
    Rect whole = Placement::FootprintRect(*grid, cell, Dimensions);
    if (picture && picture->Bounds().Width > 0) {
      const Rect& drawnBounds = picture->Bounds();
      const Vector2 place = grid->GetWorldPosition(cell).XY();
      whole = whole.Union({place.X + drawnBounds.X, place.Y + drawnBounds.Y, drawnBounds.Width, drawnBounds.Height});
    }
    return IsWithin(whole, *Within);
  };
  const auto fits = [&](Vector2Int cell) {
    return Placement::Fits(grid, cell, Dimensions) && (!Within || isSeen(cell)) && (!Accepts || Accepts(cell)) &&
           (!drawn || HasRoom(*grid, *drawn, cell, Dimensions, RoomFor, Room, picture ? &*picture : nullptr));
  };
  std::optional<Vector2Int> found;
  for (int radius = 0; radius < MaximalRange && !found; ++radius) found = FindOnRing(StartPosition, radius, fits);
  return found;
}

}  // namespace Tidewell
