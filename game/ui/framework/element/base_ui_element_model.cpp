/*
 * Builds a model without data, which follows a fixed pivot if one is given.
 */
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

Ref<EmptyModel> UiElementModel::CreateEmptyModel(Ref<IPivot> pivot) {
  const auto model = New<EmptyModel>();
  // The lambda's copy keeps the pivot object referenced for as long as the model holds it.
  if (pivot) model->GetPivot = [pivot] { return pivot; };
  return model;
}

}  // namespace Tidewell
