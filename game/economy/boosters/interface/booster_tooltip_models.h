/*
 * Carries the data that booster tooltips are built from. The shared base says where a tooltip
 * stands and closes it on a click outside; the derived models hold either finished texts for one
 * booster or the modules of several, from which one slot model each is made.
 */
#pragma once

#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/tooltips/tooltip_model.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

class IBoosterModule;

// Where a tooltip about boosters goes.
struct BaseBoosterTooltipModel : BaseUiElementModel, IUiTooltipModel {
  TooltipBehaviourFlags BehaviourFlags() const final { return TooltipBehaviourFlags::HideOnClickOutside; }

  Ref<RectTransform> TargetTransform;
  bool ShowArrows = false;
  BoundSnapType SnapType = BoundSnapType::Bottom;
};

struct BoosterTooltipModel final : BaseBoosterTooltipModel {
  std::string TitleKey;
  std::string DescriptionKey;
  std::string Label;
};

struct BoosterMultipleTooltipModel final : BaseBoosterTooltipModel {
  std::vector<Ref<IBoosterModule>> Boosters;
};

struct BoosterEffectTooltipSlotModel final : BaseUiElementModel {
  Ref<IBoosterModule> Module;
};

}  // namespace Tidewell
