#pragma once

#include <string>

#include "base/object/object.h"

namespace Tidewell {

// An object with an address of its own: a config, a sprite, a sound. All who refer to it share it, copies too.
class Asset : public virtual Object {
public:
  const std::string& Address() const { return _address; }

  // The last step of the address: "wheat" for "Consumables/wheat".
  const std::string& Name() const { return _name; }

  void SetAddress(std::string address);

  bool IsCopiedWithOwner() const final { return false; }

private:
  std::string _address;
  std::string _name;
};

}  // namespace Tidewell
