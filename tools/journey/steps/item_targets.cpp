#include <charconv>
#include <optional>
#include <string_view>

#include "engine/render/camera.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_item_model.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// Where several share a uid, `@COLUMN,ROW` picks the one that stands with its corner on that cell.
std::optional<Vector2Int> CellOf(std::string_view suffix) {
  const size_t comma = suffix.find(',');
  Vector2Int cell;
  if (comma == suffix.npos) return std::nullopt;
  const auto column = std::from_chars(suffix.data(), suffix.data() + comma, cell.X);
  const auto row = std::from_chars(suffix.data() + comma + 1, suffix.data() + suffix.size(), cell.Y);
  if (column.ec != std::errc() || row.ec != std::errc()) return std::nullopt;
  return cell;
}

// `item:lantern` names the items of a uid, `item:lantern/out` those of them that are in that state, and
// `item:lantern@20,23` the one on that cell.
std::vector<Ref<SceneObject>> FindItemViews(const std::string& name) {
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  const size_t at = name.find('@');
  const std::optional<Vector2Int> cell = at == name.npos ? std::nullopt : CellOf(std::string_view(name).substr(at + 1));
  const std::string kind = name.substr(0, at);
  const size_t slash = kind.find('/');
  std::vector<Ref<SceneObject>> views;
  for (const auto& item : provider ? provider->TryGetLocationItems(kind.substr(0, slash)) : LocationItems{}) {
    const Ref<IView> view = LiveViewOf(*item);
    if (!view || (cell && item->Model()->AxialPosition() != *cell)) continue;
    if (slash == kind.npos || item->ActiveState()->StateId() == kind.substr(slash + 1))
      views.push_back(view->GameObject());
  }
  return views;
}

[[maybe_unused]] const bool IsItemTargetRegistered = RegisterTargetKind("item:", &FindItemViews);

// `cell:20,23` is the middle of that cell of the map on the screen.
std::optional<Vector2> FindCell(const std::string& name) {
  const std::optional<Vector2Int> cell = CellOf(name);
  const auto service = LocationUtility::Service();
  const auto location = service ? service->Location() : nullptr;
  const auto grid = location ? location->DefaultGrid() : nullptr;
  const auto camera = CameraUtility::WorldCamera();
  if (!cell || !grid || !camera) return std::nullopt;
  return camera->WorldToScreenPoint(grid->GetWorldPosition(*cell)).XY();
}

[[maybe_unused]] const bool IsCellTargetRegistered = RegisterPointKind("cell:", &FindCell);

}  // namespace
}  // namespace Tidewell
