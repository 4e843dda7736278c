#pragma once

#include "game/services/content/preloading/base_preloader.h"

namespace Tidewell {

// Downloads what the offers' content needs; its uid is the key to download.
class OffersPreloader final : public BasePreloader {
public:
  using BasePreloader::BasePreloader;

protected:
  Task<> StartInternal() override;
};

}  // namespace Tidewell
