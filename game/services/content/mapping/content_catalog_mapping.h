#pragma once

#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "game/core/configs/base_config.h"

namespace Tidewell {

// Turns keys into asset ids. An address that several mappings share is known until the last of them has gone.
class IContentCatalogMapping : public virtual Object {
public:
  using Keys = std::vector<std::string>;

  // An id converts to itself, and an unknown key to the empty text. Good until the next change of the mapping.
  virtual const std::string& ConvertToGuid(const std::string& address) const = 0;
  virtual void Register(const std::string& uid, const Keys& addresses, const Keys& guids) = 0;
  // The ids stay known.
  virtual void Unregister(const std::string& uid) = 0;
  // Under the address alone, for no mapping; an address already known keeps its id.
  virtual void AddAddressPair(const std::string& address, const std::string& guid) = 0;
};

class ContentCatalogMapping final : public IContentCatalogMapping {
public:
  // These pairs belong to no mapping, and stay.
  ContentCatalogMapping(const Keys& addresses, const Keys& guids);

  const std::string& ConvertToGuid(const std::string& address) const override;
  void Register(const std::string& uid, const Keys& addresses, const Keys& guids) override;
  void Unregister(const std::string& uid) override;
  void AddAddressPair(const std::string& address, const std::string& guid) override;

private:
  struct MapItem {
    std::string Address;
    std::string Guid;
    int References = 1;
  };

  std::shared_ptr<MapItem> AddItem(const std::string& address, const std::string& guid);

  std::unordered_map<std::string, std::shared_ptr<MapItem>> _addressToGuid;
  std::map<std::string, std::set<std::shared_ptr<MapItem>>> _itemsByUid;
};

class IContentCatalogMappingConfig : public virtual Object {
public:
  // Equal indices belong together.
  struct Pairs {
    const std::vector<std::string>& Addresses;
    const std::vector<std::string>& Guids;
  };

  virtual const std::string& MappingUid() const = 0;
  virtual Pairs RawMapping() const = 0;
  virtual Ref<IContentCatalogMapping> CreateMapper() const = 0;
};

// The addresses of a catalogue with their ids. The pack builder writes one for each, as "Mappings/<uid>".
class ContentCatalogMappingConfig final : public BaseConfig, public IContentCatalogMappingConfig {
public:
  const std::string& MappingUid() const override { return _uid; }
  Pairs RawMapping() const override { return {_addresses, _guids}; }
  Ref<IContentCatalogMapping> CreateMapper() const override { return New<ContentCatalogMapping>(_addresses, _guids); }

  void SetData(std::string uid, std::vector<std::string> addresses, std::vector<std::string> guids);

  // Logs every bad pair, and then answers the one failure that keeps the mapping from loading; empty when it is sound.
  std::vector<std::string> Validate() const;

private:
  std::string _uid;
  std::vector<std::string> _addresses;
  std::vector<std::string> _guids;

  STORED(ContentCatalogMappingConfig, BaseConfig, _uid, _addresses, _guids);
};

}  // namespace Tidewell
