/*
 * Gathers every listed object once, noting whether some entry for `page` holds it, and switches
 * the objects only afterwards. The result therefore doesn't depend on the order of entries, and a
 * shared object isn't hidden and shown again.
 */
#include "game/ui/widgets/pages/elements_on_page.h"

#include <algorithm>
#include <utility>

#include "engine/scene/scene_object.h"

namespace Tidewell {

void ShowElementsOfPage(const std::vector<ElementsOnPage>& pages, int page) {
  std::vector<std::pair<Ref<SceneObject>, bool>> shown;
  for (const auto& entry : pages)
    for (const auto& element : entry.Elements) {
      if (!element) continue;
      const auto known = std::ranges::find(shown, element, &std::pair<Ref<SceneObject>, bool>::first);
      if (known == shown.end())
        shown.emplace_back(element, entry.Page == page);
      else if (entry.Page == page)
        known->second = true;
    }
  for (const auto& [element, visible] : shown) element->SetActive(visible);
}

}  // namespace Tidewell
