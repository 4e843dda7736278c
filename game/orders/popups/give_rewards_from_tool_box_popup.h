#pragma once

#include <optional>

#include "base/async/task_source.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IItemAttachment;

// The box of tools that the boat brings for a run of filled orders. It only shows them: whoever opens it has granted
// them already, as a bought pack's box does, and tells the counters once the pick-up completes.
struct GiveRewardsFromToolBoxPopupModel final : BaseUiElementModel {
  std::optional<std::vector<LocalizationTag>> TitleLocalizationTags;
  std::string TitleLocalizationKey;
  // Completed once the tools have taken off for their counters, or as the box goes unopened.
  std::optional<TaskSource<>> PickUpPurchaseSource;
  std::vector<Ref<IItemAttachment>> PurchaseAttachments;
};

}  // namespace Tidewell
