#pragma once

#include <functional>
#include <string>

#include "base/object/ref.h"

namespace Tidewell {

class BaseOffer;
class IOffer;
class Json;
class XmlElement;

// Makes the right offer class of a stored record or a server item. Each class registers the names it stands for, in
// its own file: `REGISTER_OFFER_CLASS(BankOffer, "bank_items_offer");`
class OfferFactory {
public:
  using Creator = std::function<Ref<BaseOffer>(std::string uid, std::string className)>;

  // From a record: false with valid false when it has no usable "className"; false with valid true when the name
  // is of no class.
  static bool TryCreateOffer(const std::string& offerUid, const Json& inputData, Ref<IOffer>& offer, bool& valid);
  // From an item of the offers server; false for one that names no offer this client can make.
  static bool TryCreateOffer(const XmlElement& inputData, Ref<IOffer>& offer);
  static void TryDeserialize(const XmlElement& inputData, const Ref<IOffer>& offer);

  // The class behind a class name; null for a name that no class has registered.
  static Ref<BaseOffer> Create(const std::string& className, std::string uid);
  // The class name that a server item of this type, pack type and sub-type makes; empty for none.
  static std::string ClassNameOfItem(const std::string& type, const std::string* packType, const std::string* subType);

  static bool Register(std::string className, Creator creator);
};

#define REGISTER_OFFER_CLASS(Type, ...)                                                           \
  [[maybe_unused]] static const bool OfferClassRegistered_##Type = [] {                           \
    for (const char* name : {__VA_ARGS__})                                                        \
      OfferFactory::Register(name, [](std::string uid, std::string className) -> Ref<BaseOffer> { \
        return New<Type>(std::move(uid), std::move(className));                                   \
      });                                                                                         \
    return true;                                                                                  \
  }()

}  // namespace Tidewell
