#pragma once

#include "base/object/enum.h"

namespace Tidewell {

enum class CatalogsType {
  Main,
  Shared,
  Duplicate,  // The catalogue of one event location.
  News,
};
ENUM_NAMES(CatalogsType, Main, Shared, Duplicate, News);

}  // namespace Tidewell
