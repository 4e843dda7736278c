/*
 * Parses XML with pugixml and hands out its elements as small handles. Read loads the text and
 * checks its depth; Parse turns a failure into an exception, TryParse into an empty result. An
 * element holds a shared pointer to the document and a raw node pointer, and passes the same
 * document on to the children and parent it returns, so a node stays valid as long as an element
 * for it lives.
 */
#include "base/xml/xml.h"

#include <pugixml.hpp>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

pugi::xml_node NodeAt(void* node) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node)); }

// Without a colon, find gives npos, and adding 1 wraps round to 0, so the whole name stays.
// "s:Body" becomes "Body".
std::string_view WithoutPrefix(std::string_view name) { return name.substr(name.find(':') + 1); }

struct DepthCheck final : pugi::xml_tree_walker {
  // Depth is 0 at the root element, so a node 128 levels below it returns false, which ends the
  // walk and makes traverse return false too.
  bool for_each(pugi::xml_node&) override { return depth() < XmlElement::MaxDepth; }
};

struct TextCollector final : pugi::xml_tree_walker {
  bool for_each(pugi::xml_node& node) override {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) Text += node.value();
    return true;
  }

  std::string Text;
};

}  // namespace

// Replies are tried as XML whatever they are, so a text that is none costs no exception here.
std::optional<XmlElement> XmlElement::Read(std::string_view text, std::string& problem) {
  const auto document = std::make_shared<pugi::xml_document>();
  // load_buffer parses a copy that the document owns, so the caller's text need not outlive the
  // call.
  const auto result = document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    problem = Format("malformed XML at byte {}: {}", result.offset, result.description());
    return std::nullopt;
  }
  if (DepthCheck check; !document->traverse(check)) {
    problem = "malformed XML: nested too deeply";
    return std::nullopt;
  }
  // pugixml reports a text without any element as an error, so there is a root by now.
  return XmlElement{document, document->document_element().internal_object()};
}

XmlElement XmlElement::Parse(std::string_view text) {
  std::string problem;
  if (auto element = Read(text, problem)) return *std::move(element);
  throw FormatError(problem);
}

std::optional<XmlElement> XmlElement::TryParse(std::string_view text) {
  std::string problem;
  return Read(text, problem);
}

std::string XmlElement::Name() const { return NodeAt(_node).name(); }

std::string_view XmlAttribute::LocalName() const { return WithoutPrefix(Name); }

std::string XmlElement::LocalName() const { return std::string(WithoutPrefix(NodeAt(_node).name())); }

std::string XmlElement::InnerText() const {
  TextCollector collector;
  NodeAt(_node).traverse(collector);
  return collector.Text;
}

std::vector<XmlAttribute> XmlElement::Attributes() const {
  std::vector<XmlAttribute> attributes;
  for (const auto& attribute : NodeAt(_node).attributes()) attributes.push_back({attribute.name(), attribute.value()});
  return attributes;
}

std::optional<std::string> XmlElement::Attribute(std::string_view localName) const {
  for (const auto& attribute : NodeAt(_node).attributes())
    if (WithoutPrefix(attribute.name()) == localName) return attribute.value();
  return std::nullopt;
}

std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> children;
  // Text between the elements is a child node as well, and is passed over here.
  for (const auto& child : NodeAt(_node).children())
    if (child.type() == pugi::node_element) children.push_back({_document, child.internal_object()});
  return children;
}

std::vector<XmlElement> XmlElement::Children(std::string_view localName) const {
  auto children = Children();
  std::erase_if(children, [&](const XmlElement& child) { return child.LocalName() != localName; });
  return children;
}

std::optional<XmlElement> XmlElement::Child(std::string_view localName) const {
  const auto children = Children(localName);
  return children.empty() ? std::nullopt : std::optional(children.front());
}

std::optional<XmlElement> XmlElement::Parent() const {
  const pugi::xml_node parent = NodeAt(_node).parent();
  // The root's parent is the document node, which is no element, so the root has no parent here.
  if (parent.type() != pugi::node_element) return std::nullopt;
  return XmlElement(_document, parent.internal_object());
}

std::string EscapeXml(std::string_view text) {
  std::string escaped(text);
  // The ampersand must go first. Were "<" replaced before it, the "&lt;" would turn into
  // "&amp;lt;".
  for (const auto& [from, to] : {std::pair("&", "&amp;"), {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}})
    escaped = ReplaceAll(escaped, from, to);
  return escaped;
}

}  // namespace Tidewell
