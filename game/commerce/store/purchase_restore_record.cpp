/*
 * Turns a purchase record into JSON text and back, so that it can be kept and read again later.
 * Reading is strict about the keys that are always written and lenient about the transaction and
 * the consumables, which are written only when present.
 */
#include "game/commerce/store/purchase_restore_record.h"

#include "base/json/json.h"
#include "base/text/guid.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

// Tells a null value from a missing key: null gives an empty optional, a missing key throws, and
// FromJsonText then rejects the whole record.
std::optional<std::string> ReadText(const Json& json, const char* key) {
  const Json* member = json.Find(key);
  if (!member) throw NotFoundError("JSON key '" + std::string(key) + "' not found in object");
  if (member->IsNull()) return std::nullopt;
  return member->As<std::string>();
}

}  // namespace

PurchaseRestoreRecord::PurchaseRestoreRecord() : _purchaseId(NewGuidText()) {}

// Keeps one entry for each uid, as the JSON form is keyed by uid: adding 100 and then 20 of the
// same uid leaves a single entry of 120.
void AddConsumableCount(ConsumableCounts& counts, const std::string& uid, int count) {
  for (ConsumableCount& entry : counts)
    if (entry.Uid == uid) {
      entry.Count += count;
      return;
    }
  counts.push_back({uid, count});
}

std::optional<std::string> PurchaseRestoreRecord::ToJsonText() const {
  if (_purchaseId.empty()) return std::nullopt;
  Json json = Json::Object();
  json.Set("id", _purchaseId);
  json.Set("productId", Text(ProductId));
  json.Set("battlePassPremium", BattlePassPremium);
  json.Set("sourceActionName", Text(SourceActionName));
  json.Set("sourceObjectName", Text(SourceObjectName));
  json.Set("offerUid", Text(OfferUid));
  json.Set("offerSlotUid", Text(OfferSlotUid));
  json.Set("verified", Verified);
  if (TransactionId) json.Set("transactionId", *TransactionId);
  if (HasConsumables()) {
    Json consumables = Json::Object();
    for (const auto& [uid, count] : Consumables) consumables.Set(uid, count);
    json.Set("consumables", std::move(consumables));
  }
  return json.ToText();
}

std::optional<PurchaseRestoreRecord> PurchaseRestoreRecord::FromJsonText(const std::string& text) {
  const std::optional<Json> json = Json::TryParse(text);
  if (!json || !json->IsObject()) return std::nullopt;
  try {
    PurchaseRestoreRecord record;
    // Replaces the random id that the constructor made, so the record keeps its identity across a
    // restart. A null id becomes empty, and ToJsonText then refuses the record.
    record._purchaseId = ReadText(*json, "id").value_or("");
    record.ProductId = ReadText(*json, "productId");
    if (!json->Contains("battlePassPremium")) throw NotFoundError("JSON key 'battlePassPremium' not found in object");
    record.BattlePassPremium = json->Get<bool>("battlePassPremium");
    record.SourceActionName = ReadText(*json, "sourceActionName");
    record.SourceObjectName = ReadText(*json, "sourceObjectName");
    record.OfferUid = ReadText(*json, "offerUid");
    record.OfferSlotUid = ReadText(*json, "offerSlotUid");
    record.Verified = json->Get<bool>("verified");
    // Optional: without it the record still loads, as one whose payment the store has not
    // answered.
    if (const Json* transaction = json->Find("transactionId"); transaction && transaction->IsString())
      record.TransactionId = transaction->As<std::string>();
    if (const Json* consumables = json->Find("consumables"); consumables && consumables->IsObject())
      for (const JsonMember& member : consumables->Members())
        record.Consumables.push_back({member.Key, member.Value.IsNull() ? 0 : member.Value.As<int>()});
    return record;
  } catch (const std::exception& error) {
    // A missing key or a value of the wrong type drops the whole record, never half of it.
    Log::Exception(error);
    return std::nullopt;
  }
}

std::string PurchaseRestoreRecord::Pack() const {
  // An offer uid that is set but empty counts as none, so the source object's name is used
  // instead.
  if (OfferUid && !OfferUid->empty()) return *OfferUid;
  return SourceObjectName.value_or("");
}

std::string PurchaseRestoreRecord::ToString() const {
  if (const auto text = ToJsonText()) return "PurchaseRestoreRecord: " + *text;
  return "PurchaseRestoreRecord: '" + _purchaseId + "' non-serializable";
}

}  // namespace Tidewell
