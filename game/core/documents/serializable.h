#pragma once

#include "base/object/object.h"

namespace Tidewell {

class Json;
class XmlElement;

// Reads itself from a JSON object, and writes itself into one.
class ISerializable : public virtual Object {
public:
  virtual bool TryDeserialize(const Json& input) = 0;
  virtual bool TrySerialize(Json& output) const = 0;
};

// Reads itself from an XML element; most never write one.
class IXmlSerializable : public virtual Object {
public:
  virtual bool TryDeserialize(const XmlElement& input) = 0;
  virtual bool TrySerialize(XmlElement& output) const = 0;
};

}  // namespace Tidewell
