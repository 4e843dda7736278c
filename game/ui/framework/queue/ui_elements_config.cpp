/*
 * Orders the popups of a group by their ids, and reports a config without a veil.
 */
#include "game/ui/framework/queue/ui_elements_config.h"

#include "game/ui/framework/service/ui_element_handler.h"

namespace Tidewell {

bool DefaultGroupComparer::IsBefore(const IUiElementHandler& first, const IUiElementHandler& second) const {
  // Ascending, id 3 comes before id 5, so 5 ends on top; equal ids come before each other in
  // neither order.
  return _ascendingOrder ? first.Id() < second.Id() : second.Id() < first.Id();
}

REGISTER_STORED(DefaultGroupComparer);
REGISTER_STORED(UiElementGroup);
REGISTER_CHECKED_STORED(UiElementsConfig);

std::vector<std::string> UiElementsConfig::Validate() const {
  if (_veilTemplateReference.IsSet()) return {};
  return {"_veilTemplateReference: the popups need their veil"};
}

}  // namespace Tidewell
