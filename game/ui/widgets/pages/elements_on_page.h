#pragma once

#include <vector>

#include "base/object/ref.h"
#include "base/stored/stored.h"

namespace Tidewell {

class SceneObject;

// The objects that one page of a paged popup shows; one object may stand on several pages.
struct ElementsOnPage {
  int32_t Page = 0;
  std::vector<Ref<SceneObject>> Elements;

  STORED_RECORD(Page, Elements);
};

// Shows the objects of `page` and hides those listed only under other pages. An object listed under several pages is
// shown on each of them; objects listed nowhere are left as they are.
void ShowElementsOfPage(const std::vector<ElementsOnPage>& pages, int page);

}  // namespace Tidewell
