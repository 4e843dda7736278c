/*
 * Shows a title and a description beside a rectangle, each taken from a key or from ready text.
 * Both are set before the tooltip is placed, and the placing is repeated when the screen changes.
 */
#include "game/ui/tooltips/simple_tooltip.h"

#include "engine/scene/scene_object.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

class SimpleTooltip final : public BaseUiElement<SimpleTooltipModel> {
  void OnShow() override {
    ShowText(*_titleText, Model()->TitleKey, Model()->Title);
    ShowText(*_descriptionText, Model()->DescriptionKey, Model()->Description);
    Place();
    EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, &SimpleTooltip::Place));
  }

  void Place() const { PlaceBeside(*this, Model()->TargetRectTransform, _offset); }

  static void ShowText(TextTarget& target, const std::string& key, const std::string& text) {
    // With key "shop.title" and text "Shop" the key is used; with an empty key "Shop" is shown as
    // it is. If both are empty, the text becomes empty.
    key.empty() ? target.SetText(text) : target.SetLocalizationKey(key);
  }

  Ref<TextTarget> _titleText;
  Ref<TextTarget> _descriptionText;
  float _offset = 0;

  STORED(SimpleTooltip, BaseUiElement, _titleText, _descriptionText, _offset);
};

REGISTER_STORED(SimpleTooltip);

}  // namespace Tidewell
