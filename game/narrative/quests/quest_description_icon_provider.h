#pragma once

#include "base/object/object.h"

namespace Tidewell {

class Image;

// A config that can put its icon into an image: that of a task.
class IQuestDescriptionIconProvider : public virtual Object {
public:
  virtual void LoadIcon(const Ref<Image>& targetImage, bool overrideSprite) const = 0;
};

}  // namespace Tidewell
