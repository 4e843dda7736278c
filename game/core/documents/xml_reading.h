#pragma once

#include <cstdint>

#include "base/xml/xml.h"

namespace Tidewell {

enum class XmlNodeType { Element, Attribute };

// "<root><item>"
std::string GetPath(const XmlElement& element);

void LogIgnored(const XmlElement& element);
void LogIgnored(const XmlElement& owner, const XmlAttribute& attribute);
void LogUnknown(const XmlElement& element);
void LogUnknown(const XmlElement& owner, const XmlAttribute& attribute);
void LogNotFound(const XmlElement& parent, XmlNodeType missing, std::string_view name);

// A missing attribute gives a warning and the default; one that does not parse is a FormatError.
std::string LoadAttribute(const XmlElement& element, std::string_view name, std::string defaultValue = {});
int LoadIntAttribute(const XmlElement& element, std::string_view name, int defaultValue = 0);
uint32_t LoadUIntAttribute(const XmlElement& element, std::string_view name, uint32_t defaultValue = 0);
float LoadFloatAttribute(const XmlElement& element, std::string_view name, float defaultValue = 0);
bool LoadBoolAttribute(const XmlElement& element, std::string_view name, bool defaultValue = false);

// The default, in silence, for an attribute that is missing or does not parse.
int TryGetAttribute(const XmlElement& element, std::string_view name, int defaultValue);
float TryGetAttribute(const XmlElement& element, std::string_view name, float defaultValue);
bool TryGetAttribute(const XmlElement& element, std::string_view name, bool defaultValue);
bool TryGetAttribute(const XmlElement&, std::string_view, const char*) = delete;  // Use Attribute(name).value_or(text).

// The text of an element or attribute as a bool (by its first letter), float, int or uint32_t. One that does not
// convert is logged as an error.
template <class T>
std::optional<T> GetXmlValue(std::string_view text);

}  // namespace Tidewell
