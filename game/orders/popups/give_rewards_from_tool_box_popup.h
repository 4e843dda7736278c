#pragma once

#include <optional>

#include "base/async/task_source.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IItemAttachment;

// The box of tools that the boat brings for a run of filled orders. It only shows them: whoever opens it has granted
// them already, and may have the counters keep them back (HoldOnCounters) until the box sends them flying.
struct GiveRewardsFromToolBoxPopupModel final : BaseUiElementModel {
  // Publishes the hold on the counters; the box lets go of it when its tools fly, or when it goes unopened.
  void HoldOnCounters();
  bool CountersHeld = false;
  std::optional<std::vector<LocalizationTag>> TitleLocalizationTags;
  std::string TitleLocalizationKey;
  std::optional<TaskSource<>> PickUpPurchaseSource;
  std::vector<Ref<IItemAttachment>> PurchaseAttachments;
};

}  // namespace Tidewell
