#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tidewell {

struct XmlAttribute {
  std::string_view LocalName() const;  // Without a namespace prefix.

  std::string Name;
  std::string Value;
};

// An element of a parsed, read-only document, which it keeps alive. Entities that a document declares are never
// expanded or fetched.
class XmlElement {
public:
  static constexpr int MaxDepth = 128;

  // The root element. Malformed text is a FormatError.
  static XmlElement Parse(std::string_view text);
  static std::optional<XmlElement> TryParse(std::string_view text);

  std::string Name() const;
  std::string LocalName() const;  // Without a namespace prefix.
  std::string InnerText() const;  // The text of all descendants, in document order.

  std::vector<XmlAttribute> Attributes() const;
  std::optional<std::string> Attribute(std::string_view localName) const;

  std::vector<XmlElement> Children() const;
  std::vector<XmlElement> Children(std::string_view localName) const;
  std::optional<XmlElement> Child(std::string_view localName) const;
  std::optional<XmlElement> Parent() const;

private:
  XmlElement(std::shared_ptr<const void> document, void* node) : _document(std::move(document)), _node(node) {}

  // The root element; for malformed text nothing, and what is wrong in `problem`.
  static std::optional<XmlElement> Read(std::string_view text, std::string& problem);

  std::shared_ptr<const void> _document;
  void* _node;
};

// Text made fit to stand in an element or an attribute.
std::string EscapeXml(std::string_view text);

}  // namespace Tidewell
