#include "game/core/session/session.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// `item:lantern` names the items of a uid, and `item:lantern/out` those of them that are in that state.
std::vector<Ref<SceneObject>> FindItemViews(const std::string& name) {
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  const size_t slash = name.find('/');
  std::vector<Ref<SceneObject>> views;
  for (const auto& item : provider ? provider->TryGetLocationItems(name.substr(0, slash)) : LocationItems{}) {
    const Ref<IView> view = LiveViewOf(*item);
    if (view && (slash == name.npos || item->ActiveState()->StateId() == name.substr(slash + 1)))
      views.push_back(view->GameObject());
  }
  return views;
}

[[maybe_unused]] const bool IsItemTargetRegistered = RegisterTargetKind("item:", &FindItemViews);

}  // namespace
}  // namespace Tidewell
