/*
 * Copies a canvas group's alpha to a graphic late in each frame while enabled, after changes made
 * earlier in that frame.
 */
#include <utility>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/loop/loop.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

// Gives the graphic on its object the alpha of a canvas group elsewhere.
class CanvasGroupToMaterialListener final : public Component {
  void OnAwake() override { _graphic = Owner()->GetComponent<Graphic>(); }
  void OnEnable() override {
    WhileEnabled(Loop::On(Stage::LateFrame).Subscribe(this, &CanvasGroupToMaterialListener::CopyAlpha));
  }

  void CopyAlpha() {
    const float alpha = _inspectedCanvasGroup->Alpha();
    // The exchange stores the new alpha while comparing it with the old one, so the colour is
    // written only on a change. Red, green and blue stay as they are.
    if (alpha != std::exchange(_prevAlpha, alpha)) _graphic->SetColor(_graphic->GetColor().WithAlpha(alpha));
  }

  Ref<CanvasGroup> _inspectedCanvasGroup;
  Ref<Graphic> _graphic;
  float _prevAlpha = 0;

  STORED(CanvasGroupToMaterialListener, Component, _inspectedCanvasGroup);
};

REGISTER_STORED(CanvasGroupToMaterialListener);

}  // namespace Tidewell
