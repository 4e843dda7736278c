#pragma once

#include <functional>
#include <typeinfo>

#include "base/math/vector.h"
#include "base/object/ref.h"

namespace Tidewell {

class SceneObject;

// Questions about the screen and what is on it.
class UiUtility {
public:
  static bool HasUiElementsUnderPointer(Vector2 screenPosition,
                                        const std::function<bool(const Ref<SceneObject>&)>& predicate);

  // Whether an element is shown whose model is of exactly the class T.
  template <class T>
  static bool HasModel() {
    return HasModel(typeid(T));
  }

  // How many pixels to keep from each edge of the screen.
  static float GetLeftSaveAreaOffset();
  static float GetRightSaveAreaOffset();
  static float GetUpSaveAreaOffset();
  static float GetDownSaveAreaOffset();
  // An inset with a little room added; one too large to be a notch counts as none.
  static float SaveAreaCheck(float inset);

private:
  static bool HasModel(const std::type_info& modelType);
};

}  // namespace Tidewell
