#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;

// Stands on other popups, and shows only while the player has a skin for its item's family.
class ChangeSkinButton final : public SimpleUiElement {
public:
  // Without a uid, for the item that the template names; for every building with looks when it names none.
  void Setup(const std::string& targetItemUid = {});

private:
  Ref<SceneObject> _content;
  Ref<Button> _button;
  std::string _itemUid;
  Subscription _click;

  STORED(ChangeSkinButton, SimpleUiElement, _content, _button, _itemUid);
};

}  // namespace Tidewell
