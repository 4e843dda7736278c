/*
 * Turns a stored JSON record or an XML item of the offers server into an offer object. Both routes
 * end in Create, which looks a class name up in the registry that Register fills. A record carries
 * its class name outright, while a server item has it worked out from its type, pack type and
 * sub-type through two fixed tables. The offer is built with its uid and class name first and
 * reads its remaining data afterwards. A name has to be registered before it is looked up, or it
 * counts as unknown.
 */
#include "game/commerce/offers/offer_factory.h"

#include <unordered_map>

#include "base/json/json.h"
#include "base/xml/xml.h"
#include "game/commerce/offers/base_offer.h"
#include "game/core/documents/xml_reading.h"
#include "game/core/log/log.h"
#include "game/network/state/state_request_builder.h"

namespace Tidewell {
namespace {

// Kept inside a function so that the map is built on first use: registrations run during static
// initialisation, whose order between source files is not fixed.
std::unordered_map<std::string, OfferFactory::Creator>& Creators() {
  static std::unordered_map<std::string, OfferFactory::Creator> creators;
  return creators;
}

// Item types that make one class whatever their pack.
constexpr std::pair<const char*, const char*> ITEM_CLASSES[] = {
    {"bank_items_offer", "bank_items_offer"},
    {"piggy_bank_offer", "piggy_bank_offer"},
    {"cross_promo", "CrossPromoOffer"},
};

// The segmented types' pack types.
constexpr std::pair<const char*, const char*> PACK_CLASSES[] = {
    {"sprinkler", "ServerSprinklerOffer"},
    {"cascad", "CascadOffer"},
    {"slots", "ServerSlotsOffer"},
    {"slots_new", "ServerSlotsOfferCustomSkin"},
    {"energy_sp", "ServerEnergyStarterPackOffer"},
    {"air_dancer", "ServerAirDancerOffer"},
    {"usual", "ServerUsualOffer"},
    {"cascad_repurchase", "RepurchaseCascadOffer"},
    {"one_time", "ServerOneTimeOffer"},
    {"cascad_decor", "CascadDecorOffer"},
    {"battle_pass", "BattlePassServerOffer"},
};

// The uid becomes a path of the player's state, "offers." + uid: it must name one node, and be sendable.
bool IsUsableUid(const std::string& uid) {
  // A dot would add a level to the path: "a.b" gives "offers.a.b", a node b beneath a, instead of
  // one node.
  if (!uid.empty() && !uid.contains('.') && !uid.contains('!') && !uid.contains(StateRequestUtility::ACTION_SEPARATOR))
    return true;
  Log::Error("An offer of the offers server has an id that cannot be stored: '" + uid + "'");
  return false;
}

}  // namespace

bool OfferFactory::Register(std::string className, Creator creator) {
  // Registering a name again replaces its earlier creator.
  Creators()[std::move(className)] = std::move(creator);
  return true;
}

Ref<BaseOffer> OfferFactory::Create(const std::string& className, std::string uid) {
  const auto found = Creators().find(className);
  // The creator gets the class name as well, so a class registered under several names can tell
  // which one it was made for.
  return found == Creators().end() ? nullptr : found->second(std::move(uid), className);
}

std::string OfferFactory::ClassNameOfItem(const std::string& type, const std::string* packType,
                                          const std::string* subType) {
  for (const auto& [itemType, className] : ITEM_CLASSES)
    if (type == itemType) return className;
  if (type != "segmented_offer" && type != "cascade") return {};
  if (packType) {
    for (const auto& [pack, className] : PACK_CLASSES)
      if (*packType == pack) return className;
    // A pack type that is given but unknown ends the search; the sub-type counts only without a
    // pack. So "cascade" with pack "slots" makes ServerSlotsOffer, and "cascade" with no pack and
    // sub-type "once" makes ServerOneTimeOffer.
    return {};
  }
  return subType && *subType == "once" ? "ServerOneTimeOffer" : "";
}

bool OfferFactory::TryCreateOffer(const std::string& offerUid, const Json& inputData, Ref<IOffer>& offer, bool& valid) {
  offer = nullptr;
  const Json* className = inputData.Find("className");
  if (!className || className->IsObject() || className->IsArray()) {
    valid = false;
    return false;
  }
  // A null name is still a valid record, but makes no offer.
  if (!className->IsNull())
    if (const auto created = Create(className->As<std::string>(), offerUid)) {
      created->TryDeserialize(inputData);
      offer = created;
    }
  valid = true;
  return offer != nullptr;
}

bool OfferFactory::TryCreateOffer(const XmlElement& inputData, Ref<IOffer>& offer) {
  offer = nullptr;
  const auto id = inputData.Attribute("id");
  if (!id) {
    LogNotFound(inputData, XmlNodeType::Attribute, "id");
    return false;
  }
  const auto type = inputData.Attribute("type");
  if (!type) {
    LogNotFound(inputData, XmlNodeType::Attribute, "type");
    return false;
  }

  std::optional<std::string> packType;
  if (const auto pack = inputData.Child("chosenOfferPack")) {
    const auto packTypeElement = pack->Child("type");
    // A pack without a type rejects the item instead of falling back to the sub-type.
    if (!packTypeElement) return false;
    packType = packTypeElement->InnerText();
  }
  const auto subType = inputData.Attribute("sub_type");
  const std::string className = ClassNameOfItem(*type, packType ? &*packType : nullptr, subType ? &*subType : nullptr);
  if (className.empty()) return false;
  // Checked after the class, so an item of an unknown class is passed over without an error about
  // its id.
  if (!IsUsableUid(*id)) return false;
  const auto created = Create(className, *id);
  if (!created) return false;
  TryDeserialize(inputData, created);
  // Set last, so the caller sees null on every false return.
  offer = created;
  return true;
}

void OfferFactory::TryDeserialize(const XmlElement& inputData, const Ref<IOffer>& offer) {
  if (const auto serializable = As<IXmlSerializable>(offer)) serializable->TryDeserialize(inputData);
}

}  // namespace Tidewell
