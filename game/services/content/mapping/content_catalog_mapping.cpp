/*
 * Keeps one table that finds a shared item by its address or by its id, and beside it the items
 * that each registered uid holds. Register raises the count of a known address or adds a new pair,
 * and Unregister lowers the counts again. The config carries the pairs as parallel lists and
 * checks them.
 */
#include "game/services/content/mapping/content_catalog_mapping.h"

#include <unordered_set>

#include "base/text/text.h"
#include "engine/content/content_catalog.h"
#include "game/core/log/log.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(ContentCatalogMappingConfig);

// Each pair starts with a count of one that no uid holds, so Unregister can't bring it to zero. A
// list of ids shorter than the addresses makes at() throw.
ContentCatalogMapping::ContentCatalogMapping(const Keys& addresses, const Keys& guids) {
  _addressToGuid.reserve(addresses.size() * 2);
  for (size_t index = 0; index < addresses.size(); ++index) AddItem(addresses.at(index), guids.at(index));
}

const std::string& ContentCatalogMapping::ConvertToGuid(const std::string& address) const {
  static const std::string unknown;
  const auto found = _addressToGuid.find(address);
  return found == _addressToGuid.end() ? unknown : found->second->Guid;
}

void ContentCatalogMapping::Register(const std::string& uid, const Keys& addresses, const Keys& guids) {
  auto& items = _itemsByUid[uid];
  for (size_t index = 0; index < addresses.size(); ++index) {
    const auto known = _addressToGuid.find(addresses.at(index));
    // Two uids that share an address share one item: the first adds it with a count of 1, the
    // second raises it to 2, and the address goes when both have unregistered. The id given first
    // is kept.
    if (known != _addressToGuid.end()) ++known->second->References;
    items.insert(known != _addressToGuid.end() ? known->second : AddItem(addresses.at(index), guids.at(index)));
  }
}

void ContentCatalogMapping::Unregister(const std::string& uid) {
  // Taking the entry out makes a second call for the same uid find nothing and return.
  const auto registration = _itemsByUid.extract(uid);
  if (!registration) return;
  for (const auto& item : registration.mapped()) {
    if (item->References == 0)
      Log::Error("[ContentCatalogMapping] Unregister: no references for '" + item->Guid + "'!");
    else if (--item->References == 0)
      _addressToGuid.erase(item->Address);
  }
}

void ContentCatalogMapping::AddAddressPair(const std::string& address, const std::string& guid) {
  _addressToGuid.try_emplace(address, std::make_shared<MapItem>("", guid));
}

// The assignments run from right to left and leave one item under both keys; references to
// elements of an unordered_map survive a rehash by the other insertion.
auto ContentCatalogMapping::AddItem(const std::string& address, const std::string& guid) -> std::shared_ptr<MapItem> {
  return _addressToGuid[address] = _addressToGuid[guid] = std::make_shared<MapItem>(address, guid);
}

void ContentCatalogMappingConfig::SetData(std::string uid, std::vector<std::string> addresses,
                                          std::vector<std::string> guids) {
  _uid = std::move(uid);
  _addresses = std::move(addresses);
  _guids = std::move(guids);
}

std::vector<std::string> ContentCatalogMappingConfig::Validate() const {
  const std::string prefix = "[ContentCatalogMappingConfig] Mapping config '" + _uid;
  // Has to return before the loop, which reads both lists with one index.
  if (_addresses.size() != _guids.size()) return {prefix + "' different count of guids and addresses!"};

  bool isValid = true;
  const auto report = [&](const std::string& problem) {
    Log::Error(prefix + problem);
    isValid = false;
  };
  std::unordered_set<std::string_view> seenGuids;
  std::unordered_set<std::string_view> seenAddresses;
  seenGuids.reserve(_guids.size());
  seenAddresses.reserve(_addresses.size());
  for (size_t index = 0; index < _addresses.size(); ++index) {
    const std::string& address = _addresses.at(index);
    const std::string& guid = _guids.at(index);
    if (!IsGuid(guid)) report(IsBlank(guid) ? "': has empty guid!" : "': has invalid guid '" + guid + "'!");
    if (!seenGuids.insert(guid).second) report("': Guid '" + guid + "' is duplicated!");
    if (IsBlank(address)) report("': has empty address!");
    if (!seenAddresses.insert(address).second) report("': Address '" + address + "' is duplicated!");
  }
  if (!isValid) return {prefix + "': Validation error!"};
  return {};
}

}  // namespace Tidewell
