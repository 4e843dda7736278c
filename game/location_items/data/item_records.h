#pragma once

#include <string>

#include "base/json/json.h"
#include "base/object/object.h"

// What the game keeps in an item's record beyond its plain fields. None of these saves the record.
namespace Tidewell {

class Contract;
class ILocationItemModel;

// What is left to clear of an item, scaled by the location's difficulty; 0 when it has none.
uint32_t GetResource(ILocationItemModel& model);
// The value to set so that GetResource answers as close to this as it can.
uint32_t ToStoredResource(uint32_t resource);
void SetResource(ILocationItemModel& model, uint32_t value);
void PrepareResource(ILocationItemModel& model, uint32_t defaultValue);  // Unless it has one.

// Replaces all its data with the members of an object.
void SetupData(ILocationItemModel& model, Json data);

// Null unless the data has an object under that key.
const Json* TryGetDataObject(ILocationItemModel& model, const std::string& key);

// T is an IData; null when the record has none for that state.
template <class T>
Ref<T> TryGetData(ILocationItemModel& model, const std::string& stateId) {
  const Json* const value = TryGetDataObject(model, stateId + TypeNameOf<T>());
  if (!value) return nullptr;
  const Ref<T> data = New<T>();
  data->Init(stateId, *value);
  return data;
}

// A contract that is missing is null for the first, and a NotFoundError for the second.
Ref<Contract> TryGetContract(const ILocationItemModel& model, int contractUid);
Ref<Contract> GetContract(const ILocationItemModel& model, int contractUid);

}  // namespace Tidewell
