#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/component.h"
#include "game/services/localization/packs/localization_simple_pack_config.h"
#include "game/services/localization/packs/pack_texts.h"

namespace Tidewell {

// Puts a caption on a screen that shows before the localisation service runs.
class LaunchScreen final : public Component {
  void OnStart() override { _loadingText->SetText(PackTexts(_localization).Get(_localizationKey)); }

  Ref<LocalizationSimplePackConfig> _localization;
  Ref<TextLabel> _loadingText;
  TextKey _localizationKey;

  STORED(LaunchScreen, Component, _localization, _loadingText, _localizationKey);
};

REGISTER_STORED(LaunchScreen);

}  // namespace Tidewell
