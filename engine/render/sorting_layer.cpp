/*
 * Turns the name of a sorting layer into its distance from "Default" in a listed asset. Named and
 * FromJson share the lookup and differ on an unknown name: the first falls back to the default
 * layer, the second throws.
 */
#include "engine/render/sorting_layer.h"

#include <algorithm>

#include "base/stored/asset.h"
#include "base/stored/stored.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"

namespace Tidewell {

// The names of the sorting layers, back to front; "Default" is one of them.
class SortingLayerList final : public Asset {
public:
  static std::optional<SortingLayer> Find(std::string_view name) {
    constexpr const char* address = "SortingLayers";
    // Answered before the asset is looked for, so this name works without one.
    if (name == "Default") return SortingLayer{};
    if (!Assets::Exists(address)) return std::nullopt;
    const auto& names = Assets::Load<SortingLayerList>(address)->_names;
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) return std::nullopt;
    // In the list Back, Default, Front, the name Back gives -1 and Front gives 1.
    return SortingLayer{static_cast<int>(found - std::ranges::find(names, "Default"))};
  }

private:
  std::vector<std::string> _names;

  STORED(SortingLayerList, Object, _names);
};

REGISTER_STORED(SortingLayerList);

SortingLayer SortingLayer::Named(std::string_view name) {
  return SortingLayerList::Find(name).value_or(SortingLayer{});
}

SortingLayer SortingLayer::FromJson(const Json& json) {
  const auto layer = SortingLayerList::Find(json.String());
  if (!layer) throw FormatError(Format("there is no sorting layer \"{}\"", json.String()));
  return *layer;
}

}  // namespace Tidewell
