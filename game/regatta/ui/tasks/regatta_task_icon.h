#pragma once

#include "base/object/ref.h"

namespace Tidewell {

class Image;
class RegattaTask;

// The icon of the good a task asks for, on the icon of its kind; or the kind's icon alone, with no background. The
// background may be left out.
void ShowRegattaTaskIcon(const Ref<RegattaTask>& task, const Ref<Image>& icon, const Ref<Image>& background);

}  // namespace Tidewell
