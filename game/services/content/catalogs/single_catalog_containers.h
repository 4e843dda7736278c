#pragma once

#include "game/services/content/catalogs/i_catalogs_container.h"

namespace Tidewell {

class ContentPackage;

// Holds the one catalogue that it was given last. Once that is active, it stays for the session.
class SingleCatalogContainer : public ICatalogsContainer, public ILocatorContainer {
public:
  const std::string& Uid() const override { return _uid; }
  CatalogsType GetCatalogsType() const override { return _catalogsType; }
  Task<> LoadCatalog(const std::string& catalog, CatalogTask loadingTask) override;
  Task<Ref<ILocatorContainer>> ActivateCatalog(std::string catalog) override;
  std::vector<std::string> GetKeysForPreload(const std::string& catalog) override;
  void DeactivateActiveCatalogs() override;
  Ref<LocationMap> GetLocationMap() const override { return _locator; }

  // Gives up the keys that the activation counted, as the session's content service goes.
  void Release();

protected:
  SingleCatalogContainer(std::string uid, CatalogsType catalogsType, std::string kind)
      : _uid(std::move(uid)), _catalogsType(catalogsType), _kind(std::move(kind)) {}

  virtual void OnActivated() {}

private:
  std::string _uid;
  CatalogsType _catalogsType;
  std::string _kind;  // For the log: the news is kept as the shared catalogue is, and says so.
  Ref<LocationMap> _locator;
  CatalogTask _contentCatalogData;
  bool _isActivated = false;
};

class MainCatalogsContainer final : public SingleCatalogContainer {
public:
  MainCatalogsContainer() : SingleCatalogContainer("Main", CatalogsType::Main, "Main") {}
};

// Its active catalogue takes part in every load.
class SharedCatalogsContainer final : public SingleCatalogContainer {
public:
  SharedCatalogsContainer(std::string uid, CatalogsType catalogsType, Ref<ContentPackage> package)
      : SingleCatalogContainer(std::move(uid), catalogsType, "Shared"), _package(std::move(package)) {}

private:
  void OnActivated() override;

  Ref<ContentPackage> _package;
};

}  // namespace Tidewell
