#pragma once

#include "base/async/task.h"
#include "engine/content/content_catalog.h"
#include "game/services/content/catalogs/catalogs_type.h"

namespace Tidewell {

using CatalogTask = Task<Ref<ContentCatalogData>>;

class ILocatorContainer : public virtual Object {
public:
  // Null before the activation.
  virtual Ref<LocationMap> GetLocationMap() const = 0;
};

// Keeps the catalogues of one type. A loaded catalogue is of use only once it has been activated.
class ICatalogsContainer : public virtual Object {
public:
  virtual const std::string& Uid() const = 0;
  virtual CatalogsType GetCatalogsType() const = 0;
  virtual Task<> LoadCatalog(const std::string& catalog, CatalogTask loadingTask) = 0;
  virtual Task<Ref<ILocatorContainer>> ActivateCatalog(std::string catalog) = 0;
  virtual std::vector<std::string> GetKeysForPreload(const std::string& catalog) = 0;
  virtual void DeactivateActiveCatalogs() = 0;
};

}  // namespace Tidewell
