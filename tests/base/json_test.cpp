#include "base/json/json.h"

#include <gtest/gtest.h>

#include "base/containers/ordered_map.h"
#include "base/diagnostics/errors.h"
#include "base/xml/xml.h"

namespace Tidewell {
namespace {

TEST(Json, PrintsWhatItRead) {
  for (const char* text :
       {R"({"z":1,"a":[2.5,2.0,0.1,1e+100],"m":null})", "9007199254740993", "0.30000000000000004", R"("é\n\"\u0001")"})
    EXPECT_EQ(Json::Parse(text).ToText(), text);
  EXPECT_EQ(Json(0.1f).ToText(), "0.1");
}

TEST(Json, RefusesMalformedText) {
  for (const std::string& text :
       std::vector<std::string>{"", "{", "[1,]", "1 2", "1e999", "\"\xff\"", "// c\n1", std::string(100'000, '[')})
    EXPECT_FALSE(Json::TryParse(text)) << text.substr(0, 20);
  EXPECT_EQ(Json::Parse("// c\n[1,]", Json::Syntax::WithComments).Size(), 1u);
}

TEST(Json, KeepsMemberOrderThroughChanges) {
  Json object = Json::Object();
  for (int index = 0; index < 40; ++index) object.Set(std::to_string(index), index);
  for (int index = 1; index < 38; ++index) object.Remove(std::to_string(index));
  object.Set("38", "kept");
  object.Set("1", "last");
  EXPECT_EQ(Json(object).ToText(), R"({"0":0,"38":"kept","39":39,"1":"last"})");
  EXPECT_EQ(object["1"], "last");
}

TEST(Json, ReadsLeniently) {
  EXPECT_EQ(Json("12").As<int>(), 12);
  EXPECT_EQ(Json(2.5).As<int>(), 2);
  EXPECT_EQ(Json(3.5).As<int>(), 4);
  EXPECT_EQ(Json(7).As<std::string>(), "7");
  EXPECT_TRUE(Json("True").As<bool>());
  EXPECT_EQ(Json("Array").As<Json::Kind>(), Json::Kind::Array);
  EXPECT_EQ(Json().As<std::optional<int>>(), std::nullopt);
  for (const Json& value : {Json(), Json("abc"), Json(-1), Json(1e30), Json::Object()})
    EXPECT_THROW(value.As<uint32_t>(), FormatError) << value.ToText();

  const Json nested = Json::Parse(R"({"9":[1],"2":[]})");
  EXPECT_EQ(Json::From(nested.As<OrderedMap<int, std::vector<int>>>()).ToText(), nested.ToText());
}

TEST(Xml, ReadsElementsAndNeverExpandsEntities) {
  const auto root = XmlElement::Parse(
      R"(<!DOCTYPE a [<!ENTITY e SYSTEM "file:///etc/passwd">]><a><p:b id="1">x<c>&lt;</c></p:b><d>&e;</d></a>)");
  EXPECT_EQ(root.Child("b")->InnerText(), "x<");
  EXPECT_EQ(root.Child("b")->Attribute("id"), "1");
  EXPECT_EQ(root.Child("d")->InnerText(), "&e;");

  std::string deep;
  for (int level = 0; level < 1000; ++level) deep = "<a>" + deep + "</a>";
  for (const std::string& text : {std::string(), std::string("<a><b></a>"), deep})
    EXPECT_FALSE(XmlElement::TryParse(text));
}

}  // namespace
}  // namespace Tidewell
