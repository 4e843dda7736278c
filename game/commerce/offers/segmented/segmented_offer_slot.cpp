/*
 * Reads and writes one slot of an offer, along with the small list helpers that the offer uses as
 * well. A slot is filled from two sources: the server's XML, which describes what is sold, and the
 * JSON record, which also carries the player's progress, that is the count and the completed
 * state. TrySerialize writes the same keys that the JSON reader looks for, so the two must change
 * together. Both readers change only what their input mentions, so values from an earlier read
 * survive a partial one.
 */
#include "game/commerce/offers/segmented/segmented_offer_slot.h"

#include <charconv>

#include "base/json/json.h"
#include "base/xml/xml.h"

namespace Tidewell {

namespace OfferXml {

// An empty child counts as a missing one, so a caller keeps the value it has.
std::optional<std::string> ChildText(const XmlElement& element, std::string_view name) {
  const auto child = element.Child(name);
  if (!child) return std::nullopt;
  std::string text = child->InnerText();
  if (text.empty()) return std::nullopt;
  return text;
}

// The text is trimmed and must then be consumed to the end: " +25 " gives 25, while "12a" and
// "3.5" give none. A number too large for 64 bits makes from_chars report an error and is none
// too.
std::optional<int64_t> ParseInteger(const std::string& text, int64_t lowest, int64_t highest) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t\r\n");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // std::from_chars accepts a minus but not a plus, so the plus is stepped over by hand.
  if (*begin == '+') ++begin;
  int64_t value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end || value < lowest || value > highest) return std::nullopt;
  return value;
}

ConsumableCounts ReadPositiveEntries(const XmlElement& element) {
  ConsumableCounts entries;
  for (const auto& entry : element.Children("entry")) {
    const auto uid = entry.Child("string");
    const auto count = entry.Child("integer");
    if (!uid || !count) continue;
    const auto value = ParseInteger(count->InnerText(), INT32_MIN, INT32_MAX);
    if (!value || *value <= 0) continue;
    // The range passed above makes this cast lossless. Entries that repeat a uid stay separate.
    entries.push_back({uid->InnerText(), static_cast<int>(*value)});
  }
  return entries;
}

// Unlike the XML reader, this keeps zero and negative counts, and a fraction is cut toward zero,
// so 2.7 becomes 2.
ConsumableCounts ReadCounts(const Json& object) {
  ConsumableCounts counts;
  if (!object.IsObject()) return counts;
  for (const auto& member : object.Members())
    if (member.Value.IsNumber()) counts.push_back({member.Key, static_cast<int>(member.Value.As<double>())});
  return counts;
}

Json WriteCounts(const ConsumableCounts& counts) {
  Json object = Json::Object();
  for (const auto& [uid, count] : counts) object.Set(uid, count);
  return object;
}

}  // namespace OfferXml

// The two lists are joined without merging: 5 of a uid in each gives two entries of 5, not one of
// 10.
ConsumableCounts SegmentedOfferSlot::AllConsumables() const {
  ConsumableCounts all = _consumables;
  all.insert(all.end(), _storageConsumables.begin(), _storageConsumables.end());
  return all;
}

bool SegmentedOfferSlot::TryDeserialize(const XmlElement& input) {
  // The last of a repeated child wins, so read them in document order.
  for (const auto& child : input.Children()) {
    const std::string name = child.LocalName();
    const std::string text = child.InnerText();
    if (name == "uid") {
      if (!text.empty()) Uid = text;
    } else if (name == "buildItemUID") {
      if (!text.empty()) _buildItemUid = text;
    } else if (name == "realProductID") {
      if (!text.empty()) RealProductUid = text;
    } else if (name == "discountText") {
      if (!text.empty()) DiscountText = text;
    } else if (name == "buyLimit") {
      // Unlike the texts above, an unreadable limit does overwrite the earlier one, with 0, and a
      // slot with limit 0 is completed by its first purchase.
      _buyLimit = static_cast<int>(OfferXml::ParseInteger(text, INT32_MIN, INT32_MAX).value_or(0));
    } else if (name == "consumables") {
      // A list with no valid entry does not replace one read earlier.
      if (auto entries = OfferXml::ReadPositiveEntries(child); !entries.empty()) _consumables = std::move(entries);
    } else if (name == "consumables_for_storage") {
      if (const auto consumables = child.Child("consumables"))
        if (auto entries = OfferXml::ReadPositiveEntries(*consumables); !entries.empty())
          _storageConsumables = std::move(entries);
      if (const auto storage = OfferXml::ChildText(child, "storageUid")) _storageUid = *storage;
    } else if (name == "customPrice" || name == "chosenSmartDrop") {
      // Each entry replaces the list, so the last one decides; an invalid one leaves it empty.
      ConsumableCounts& list = name == "customPrice" ? _customPrice : _smartDrop;
      for (const auto& entry : child.Children("entry")) {
        const auto uid = entry.Child("string");
        const auto count = entry.Child("integer");
        const auto value = count ? OfferXml::ParseInteger(count->InnerText(), INT32_MIN, INT32_MAX) : std::nullopt;
        // Cleared before the entry is judged: counts 10 and then 20 leave only 20, while 10 and
        // then 0 leave nothing. An empty price makes HasCustomPrice false, so the slot is sold
        // through its store product. An element without entries never gets here and keeps the
        // list.
        list.clear();
        if (uid && value && *value > 0) list.push_back({uid->InnerText(), static_cast<int>(*value)});
      }
    }
  }
  return true;
}

// Input that is not an object is accepted and changes nothing. Each field is checked for its type,
// so one bad value does not stop the rest from being read.
bool SegmentedOfferSlot::TryDeserialize(const Json& input) {
  if (!input.IsObject()) return true;
  if (const Json* value = input.Find("uid"); value && value->IsString()) Uid = value->String();
  // Any text other than "complete" reads as not completed.
  if (const Json* value = input.Find("state"); value && value->IsString()) Completed = value->String() == "complete";
  if (const Json* value = input.Find("discountText"); value && value->IsString()) DiscountText = value->String();
  if (const Json* value = input.Find("realProductUID"); value && value->IsString()) RealProductUid = value->String();
  if (const Json* value = input.Find("buildItemUID"); value && value->IsString()) _buildItemUid = value->String();
  if (const Json* value = input.Find("storageUid"); value && value->IsString()) _storageUid = value->String();
  if (const Json* value = input.Find("buyCount"); value && value->IsNumber())
    BuyCount = static_cast<int>(value->As<double>());
  if (const Json* value = input.Find("buyLimit"); value && value->IsNumber())
    _buyLimit = static_cast<int>(value->As<double>());
  // For these four lists the key alone decides: when present it replaces the list, and a value
  // that is not an object leaves the list empty; when absent the list stays.
  if (const Json* value = input.Find("consumables")) _consumables = OfferXml::ReadCounts(*value);
  if (const Json* value = input.Find("customPrice")) _customPrice = OfferXml::ReadCounts(*value);
  if (const Json* value = input.Find("consumablesPackStorage")) _storageConsumables = OfferXml::ReadCounts(*value);
  if (const Json* value = input.Find("smartDrop")) _smartDrop = OfferXml::ReadCounts(*value);
  return true;
}

bool SegmentedOfferSlot::TrySerialize(Json& output) const {
  // Whatever the caller's object held is dropped, so it may come in default-constructed, as
  // SegmentedOffer passes it.
  output = Json::Object();
  output.Set("uid", Uid);
  output.Set("state", Completed ? "complete" : "initial");
  output.Set("discountText", DiscountText);
  output.Set("realProductUID", RealProductUid);
  output.Set("buildItemUID", _buildItemUid);
  output.Set("storageUid", _storageUid);
  output.Set("buyCount", BuyCount);
  output.Set("buyLimit", _buyLimit);
  // Empty lists are left out, and the reader keeps its own list for a missing key. A record
  // therefore reads back faithfully into a fresh slot, which is what
  // SegmentedOffer::TryDeserialize creates.
  if (!_consumables.empty()) output.Set("consumables", OfferXml::WriteCounts(_consumables));
  if (!_customPrice.empty()) output.Set("customPrice", OfferXml::WriteCounts(_customPrice));
  if (!_storageConsumables.empty()) output.Set("consumablesPackStorage", OfferXml::WriteCounts(_storageConsumables));
  if (!_smartDrop.empty()) output.Set("smartDrop", OfferXml::WriteCounts(_smartDrop));
  return true;
}

}  // namespace Tidewell
