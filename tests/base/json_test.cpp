#include "base/json/json.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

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

// Containers are made as they close, from the members and items that wait for them, however deep they lie.
TEST(Json, ReadsNestedContainersAndKeysListedTwice) {
  const struct {
    const char *Text, *Read;
  } cases[] = {
      {R"({"a":[{"b":1,"b":2},[],[[{}]],"x"],"c":{"d":{"e":null}},"a":0})", R"({"a":0,"c":{"d":{"e":null}}})"},
      {R"([[1,[2,[3]]],{"k":[{"k":{"k":"v"}}]},[]])", R"([[1,[2,[3]]],{"k":[{"k":{"k":"v"}}]},[]])"},
      {R"({"long key of many letters":"a text longer than a small one","\u0041":"\"q\""})",
       R"({"long key of many letters":"a text longer than a small one","A":"\"q\""})"},
  };
  for (const auto& test : cases) EXPECT_EQ(Json::Parse(test.Text).ToText(), test.Read) << test.Text;

  // Past the size that an object searches, with a key listed twice: it is found by the index.
  std::string text = "{";
  for (int index = 0; index < 40; ++index) text += "\"k" + std::to_string(index) + "\":" + std::to_string(index) + ",";
  text += "\"k7\":\"again\"}";
  const Json object = Json::Parse(text);
  EXPECT_EQ(object.Size(), 40u);
  EXPECT_EQ(object["k7"], "again");
  EXPECT_EQ(object.Members()[7].Key, "k7");
  EXPECT_EQ(object["k39"], Json(39));
}

// Copies share their texts, which nothing changes in place.
TEST(Json, ACopyKeepsItsTextsWhenTheOriginalChangesOrGoes) {
  auto original = std::make_unique<Json>(Json::Parse(R"({"uid":"a name longer than sixteen letters","list":["x"]})"));
  const Json copy = *original;
  original->Set("uid", "another");
  EXPECT_EQ(copy["uid"], "a name longer than sixteen letters");
  Json again = copy;
  original.reset();
  again = Json("replaced");
  EXPECT_EQ(copy.ToText(), R"({"uid":"a name longer than sixteen letters","list":["x"]})");
  EXPECT_EQ(again.String(), "replaced");
}

TEST(Json, RefusesMalformedText) {
  for (const std::string& text :
       std::vector<std::string>{"", "{", "[1,]", "1 2", "1e999", "\"\xff\"", "// c\n1", std::string(100'000, '[')})
    EXPECT_FALSE(Json::TryParse(text)) << text.substr(0, 20);
  EXPECT_EQ(Json::Parse("// c\n[1,]", Json::Syntax::WithComments).Size(), 1u);
}

// A look at a few members of a long document builds only those, and still refuses what is no JSON.
TEST(Json, ParsesOnlyTheMembersAskedFor) {
  const struct {
    const char *Text, *Read;
  } cases[] = {
      {R"({"state":{"a":[1,{"b":"x"}],"status":"inner"},"status":"ok","n":2.5,"error":null})",
       R"({"status":"ok","error":null})"},
      {R"({"error":{"code":[1,2]},"skipped":[[],{}],"status":7,"status":false})",
       R"({"error":{"code":[1,2]},"status":false})"},
      {R"([{"status":"in a list"},"long text of many letters",1e3])", "[]"},
      {R"({"other":"a text longer than a small one"})", "{}"},
      {R"("status")", R"("status")"},
  };
  for (const auto& test : cases) {
    const auto read = Json::TryParseMembers(test.Text, {"status", "error"});
    ASSERT_TRUE(read) << test.Text;
    EXPECT_EQ(read->ToText(), test.Read) << test.Text;
  }
  for (const char* text : {R"({"state":{"a":[1,]},"status":"ok"})", R"({"skipped":1e999,"status":"ok"})",
                           R"({"status":"ok"} 1)", R"([{"status":"ok"})"})
    EXPECT_FALSE(Json::TryParseMembers(text, {"status"})) << text;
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

// A large object finds its members by an index, which must follow removals from anywhere, in any order, and copies.
TEST(Json, ALargeObjectFindsEveryMemberThroughRemovalsAndCopies) {
  Json object = Json::Object();
  for (int index = 0; index < 300; ++index) object.Set("item_" + std::to_string(index), index);
  // Every third, and a run at each end, goes, in a scrambled order; the rest stay in their order.
  const auto goes = [](int index) { return index % 3 == 0 || index < 20 || index >= 290; };
  for (int step = 0; step < 300; ++step)
    if (const int index = step * 7 % 300; goes(index)) EXPECT_TRUE(object.Remove("item_" + std::to_string(index)));
  std::vector<int> kept;
  for (int index = 0; index < 300; ++index)
    if (!goes(index)) kept.push_back(index);
  const Json copy = object;
  object.Set("item_new", -1);
  for (const Json* document : {static_cast<const Json*>(&object), &copy}) {
    ASSERT_EQ(document->Size(), kept.size() + (document == &object ? 1 : 0));
    for (size_t position = 0; position < kept.size(); ++position) {
      const std::string key = "item_" + std::to_string(kept[position]);
      EXPECT_EQ(document->Members()[position].Key, key);
      ASSERT_NE(document->Find(key), nullptr) << key;
      EXPECT_EQ(*document->Find(key), Json(kept[position]));
    }
    EXPECT_EQ(document->Find("item_0"), nullptr);
    EXPECT_EQ(document->Find("item_299"), nullptr);
  }
  EXPECT_EQ(object["item_new"], Json(-1));
  EXPECT_EQ(copy.Find("item_new"), nullptr);

  // A key listed twice keeps its first place and its last value.
  EXPECT_EQ(Json::Object({{"a", 1}, {"b", 2}, {"a", 3}}).ToText(), R"({"a":3,"b":2})");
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
  // The legacy server writes an empty record as an empty list; a list of anything is no map.
  EXPECT_TRUE((Json::Array().As<std::map<std::string, int>>().empty()));
  EXPECT_THROW((Json::Array({1}).As<std::map<std::string, int>>()), FormatError);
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
