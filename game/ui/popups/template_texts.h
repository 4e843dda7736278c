#pragma once

#include <string>

#include "base/object/ref.h"

namespace Tidewell {

class TextTarget;

// For the parts of a popup that its template may lack, or that its model may leave as the template has them.
void SetKeyUnlessBlank(const Ref<TextTarget>& target, const std::string& key);

}  // namespace Tidewell
