#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

// The nearest popup, screen or other root above an object; failing that, the element on its topmost ancestor.
Ref<IUiElement> FindRootUiElement(const SceneObject& object);
void HideRootUiElement(const SceneObject& object);

// The content of a tab, which may close the popup that it stands in.
template <class TModel>
class BaseTab : public BaseUiElement<TModel> {
public:
  Ref<IUiElement> RootUiElement() const { return FindRootUiElement(*this->Owner()); }
  void HideRootElement() const { HideRootUiElement(*this->Owner()); }
};

}  // namespace Tidewell
