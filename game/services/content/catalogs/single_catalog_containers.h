#pragma once

#include "game/services/content/catalogs/i_catalogs_container.h"

namespace Tidewell {

class ContentPackage;

// Holds the one catalogue that it was given last. Once that is active, it stays for the session.
class SingleCatalogContainer : public ICatalogsContainer, public ILocatorContainer {
public:
  Task<> LoadCatalog(const std::string& catalog, CatalogTask loadingTask) override;
  Task<Ref<ILocatorContainer>> ActivateCatalog(std::string catalog) override;
  std::vector<std::string> GetKeysForPreload(const std::string& catalog) override;
  void DeactivateActiveCatalogs() override;
  Ref<LocationMap> GetLocationMap() const override { return _locator; }

  // Gives up the keys that the activation counted, as the session's content service goes.
  void Release();

protected:
  explicit SingleCatalogContainer(std::string kind) : _kind(std::move(kind)) {}

  virtual void OnActivated() {}

private:
  std::string _kind;  // For the log.
  Ref<LocationMap> _locator;
  CatalogTask _contentCatalogData;
  bool _isActivated = false;
};

class MainCatalogsContainer final : public SingleCatalogContainer {
public:
  MainCatalogsContainer() : SingleCatalogContainer("Main") {}
};

// Its active catalogue takes part in every load.
class SharedCatalogsContainer final : public SingleCatalogContainer {
public:
  explicit SharedCatalogsContainer(Ref<ContentPackage> package)
      : SingleCatalogContainer("Shared"), _package(std::move(package)) {}

private:
  void OnActivated() override;

  Ref<ContentPackage> _package;
};

}  // namespace Tidewell
