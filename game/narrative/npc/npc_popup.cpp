/*
 * Fills a character popup from its model each time it is shown: the icons first, then the two
 * texts by their localisation keys, then the skip button, whose click hides the popup.
 */
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/narrative/npc/npc_popup_model.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/images/shown_icon.h"

namespace Tidewell {

// A character who says one thing, with a button that sends them off unless the script wants them to stay.
class NpcPopup final : public BaseUiElement<NpcPopupModel> {
  void OnShow() override {
    const auto model = Model();
    for (const auto& [image, sprite] :
         {std::pair{_npcIconImage, model->NpcIcon}, {_descriptionIconImage, model->DescriptionIcon}}) {
      if (!image) continue;
      ShowIcon(*image, sprite);
      // ShowIcon is called even with a null sprite, but the native size is taken only when there
      // is one.
      if (sprite) image->SetNativeSize();
    }
    _npcNameTarget->SetLocalizationKey(model->NpcNameKey);
    _descriptionTarget->SetLocalizationKey(model->DescriptionKey);
    if (_skipButton) EngineEvents() += _skipButton->OnClick.Subscribe(this, &NpcPopup::Hide);
    // Set both ways, so a show with DisableSkipButton false turns the object on again after one
    // that turned it off.
    if (_skipObject) _skipObject->SetActive(!model->DisableSkipButton);
  }

  Ref<Image> _npcIconImage;
  Ref<Image> _descriptionIconImage;
  Ref<TextTarget> _npcNameTarget;
  Ref<TextTarget> _descriptionTarget;
  Ref<Button> _skipButton;
  Ref<SceneObject> _skipObject;

  STORED(NpcPopup, BaseUiElement, _npcIconImage, _descriptionIconImage, _npcNameTarget, _descriptionTarget, _skipButton,
         _skipObject);
};

REGISTER_STORED(NpcPopup);

}  // namespace Tidewell
