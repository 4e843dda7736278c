#include "server/services/offers_server.h"

#include <algorithm>
#include <vector>

#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "base/xml/xml.h"

namespace Tidewell {
namespace {

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wc23-extensions"
constexpr char BUILT_IN_CATALOGUE[] = {
#embed "offers_catalogue.xml"
    , 0};
#pragma clang diagnostic pop

constexpr std::string_view LEVEL_ATTRIBUTE = "level";
constexpr std::string_view TARGET_ONLY_ATTRIBUTE = "targetOnly";
// An item so marked is listed only while the player has a battle pass season under way.
constexpr std::string_view WHILE_BATTLE_PASS_ATTRIBUTE = "whileBattlePass";
// An item's spending range: the least and the most money the player has spent ("realSpent"), and the most whole days
// since the last purchase ("realSpentDate", against the request's "seconds"). Each bound is there only when set.
constexpr std::string_view REAL_SPENT_MIN_ATTRIBUTE = "realSpentMin";
constexpr std::string_view REAL_SPENT_MAX_ATTRIBUTE = "realSpentMax";
constexpr std::string_view DAYS_SINCE_PURCHASE_MAX_ATTRIBUTE = "daysSincePurchaseMax";

constexpr std::string_view OWN_ATTRIBUTES[] = {
    LEVEL_ATTRIBUTE,          TARGET_ONLY_ATTRIBUTE,    WHILE_BATTLE_PASS_ATTRIBUTE,
    REAL_SPENT_MIN_ATTRIBUTE, REAL_SPENT_MAX_ATTRIBUTE, DAYS_SINCE_PURCHASE_MAX_ATTRIBUTE};

// A count or a time of a form field; 0 when it is missing.
int64_t ReadCount(const ServerCall& call, const std::string& field) {
  return call.Number(field, 0, UINT32_MAX).value_or(0);
}

struct Spending {
  int64_t RealSpent = 0;
  int64_t DaysSincePurchase = 0;  // From the epoch for a player who never bought anything.
};

bool IsInRange(const XmlElement& item, const Spending& spending) {
  const auto bound = [&](std::string_view name) -> std::optional<int64_t> {
    const auto text = item.Attribute(name);
    return text ? std::optional(std::stoll(*text)) : std::nullopt;
  };
  if (const auto least = bound(REAL_SPENT_MIN_ATTRIBUTE); least && spending.RealSpent < *least) return false;
  if (const auto most = bound(REAL_SPENT_MAX_ATTRIBUTE); most && spending.RealSpent > *most) return false;
  if (const auto days = bound(DAYS_SINCE_PURCHASE_MAX_ATTRIBUTE); days && spending.DaysSincePurchase > *days)
    return false;
  return true;
}

// A form field that must hold JSON of one kind, when it is there at all.
Json ReadJsonField(const ServerCall& call, const std::string& field, Json::Kind kind) {
  if (!call.Has(field)) return kind == Json::Kind::Array ? Json::Array() : Json::Object();
  const auto value = Json::TryParse(call.Optional(field));
  if (!value || value->GetKind() != kind)
    throw RequestRefused(400, Format("{} is not a JSON {}", field, kind == Json::Kind::Array ? "array" : "object"));
  return *value;
}

std::vector<std::string> UidsOf(const Json& list) {
  std::vector<std::string> uids;
  for (const Json& item : list.Items())
    if (item.IsString()) uids.push_back(item.String());
  return uids;
}

// The element as it goes to the client, without the server's own attributes.
void WriteElement(const XmlElement& element, std::string& out, bool isItem) {
  out += "<" + element.Name();
  for (const XmlAttribute& attribute : element.Attributes()) {
    if (isItem && std::ranges::find(OWN_ATTRIBUTES, attribute.LocalName()) != std::end(OWN_ATTRIBUTES)) continue;
    out += Format(" {}=\"{}\"", attribute.Name, EscapeXml(attribute.Value));
  }
  out += ">";
  const auto children = element.Children();
  if (children.empty())
    out += EscapeXml(element.InnerText());
  else
    for (const XmlElement& child : children) WriteElement(child, out, false);
  out += "</" + element.Name() + ">";
}

}  // namespace

OffersServer::OffersServer() { SetCatalogue(BUILT_IN_CATALOGUE); }

std::string OffersServer::BuiltInCatalogue() { return BUILT_IN_CATALOGUE; }

void OffersServer::SetCatalogue(std::string catalogue) {
  XmlElement::Parse(catalogue);
  _catalogue = std::move(catalogue);
}

ServerReply OffersServer::Feed(const ServerCall& call) const {
  call.Required("id");
  const auto completed = UidsOf(ReadJsonField(call, "completeOffers", Json::Kind::Array));
  const auto skipped = UidsOf(ReadJsonField(call, "skippedOffers", Json::Kind::Array));
  const Json consumables = ReadJsonField(call, "consumables", Json::Kind::Object);
  const Json* levelCount = consumables.Find("level");
  const int64_t level = levelCount && levelCount->IsInteger() ? levelCount->As<int64_t>() : 1;
  const std::string& target = call.Optional("targetOfferId");
  const bool seasonUnderWay = !ReadJsonField(call, "startedBattlePasses", Json::Kind::Array).Items().empty();
  const int64_t now = ReadCount(call, "seconds");
  const Spending spending{.RealSpent = ReadCount(call, "realSpent"),
                          .DaysSincePurchase = (now - ReadCount(call, "realSpentDate")) / 86400};

  std::string items;
  for (const XmlElement& item : XmlElement::Parse(_catalogue).Children("item")) {
    const std::string uid = item.Attribute("id").value_or("");
    if (std::ranges::find(completed, uid) != completed.end() || std::ranges::find(skipped, uid) != skipped.end())
      continue;
    const bool aimedAt = !target.empty() && uid == target;
    const bool targetOnly = item.Attribute(TARGET_ONLY_ATTRIBUTE).value_or("") == "true";
    const int64_t from = std::stoll(item.Attribute(LEVEL_ATTRIBUTE).value_or("1"));
    if (item.Attribute(WHILE_BATTLE_PASS_ATTRIBUTE).value_or("") == "true" && !seasonUnderWay) continue;
    if (!IsInRange(item, spending)) continue;
    if (aimedAt || (!targetOnly && level >= from)) WriteElement(item, items, true);
  }
  return {.Body = "<data>" + items + "</data>", .ContentType = "text/xml"};
}

}  // namespace Tidewell
