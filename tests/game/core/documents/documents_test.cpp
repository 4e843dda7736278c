/*
 * Feeds literal XML and JSON text to the document readers and compares what comes back. Readers
 * differ in how they answer bad input: some throw, some return a fallback or nothing, and some
 * also log an error, which TakeErrors then counts by its text. The last test compares documents
 * after their empty objects have been removed.
 */
#include "game/core/documents/json_members.h"
#include "game/core/documents/xml_reading.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using DocumentsTest = EngineTest;

TEST_F(DocumentsTest, XmlAttributesAreStrictOrTolerant) {
  const XmlElement item = XmlElement::Parse(R"(<a><b price="1,234.5" count="abc"/></a>)").Child("b").value();
  EXPECT_EQ(LoadFloatAttribute(item, "price"), 1234.5f);
  EXPECT_THROW(LoadIntAttribute(item, "count"), FormatError);
  // The text "abc" that makes the strict load throw gives the caller's fallback here.
  EXPECT_EQ(TryGetAttribute(item, "count", 7), 7);
  LogNotFound(item, XmlNodeType::Element, "data");
  EXPECT_EQ(TakeErrors("Element is not found! Path: <a><b><data>"), 1);
  LogUnknown(item, XmlAttribute{.Name = "p:count", .Value = "abc"});
  // The path names the attribute without its prefix: "p:count" is reported as "count".
  EXPECT_EQ(TakeErrors("Attribute is unknown! Path: <a><b>[count]"), 1);
}

TEST_F(DocumentsTest, XmlValuesReadTheirFirstLetterOrNumber) {
  for (const char* text : {"True", "true", "t", "Tomato"}) EXPECT_EQ(GetXmlValue<bool>(text), true) << text;
  for (const char* text : {"false", "F"}) EXPECT_EQ(GetXmlValue<bool>(text), false) << text;
  // Neither text starts with a letter for true or false, so each gives no value and logs one
  // error, hence the count of 2.
  for (const char* text : {"1", ""}) EXPECT_EQ(GetXmlValue<bool>(text), std::nullopt) << text;
  EXPECT_EQ(TakeErrors("Failed to convert value"), 2);
  EXPECT_EQ(GetXmlValue<uint32_t>(" 120 "), 120u);
  EXPECT_EQ(GetXmlValue<int>("-12"), -12);
  EXPECT_EQ(GetXmlValue<float>("1.5e2"), 150.0f);
}

TEST_F(DocumentsTest, JsonMembersAreReadByKindAndWrittenOnlyWithAValue) {
  Json object = Json::Parse(R"({"list": [], "count": 12})");
  // The kind has to match as well as the name: "list" exists, but as an array.
  EXPECT_EQ(FindObject(object, "list"), nullptr);
  EXPECT_NE(FindArray(object, "list"), nullptr);
  EXPECT_EQ(TryGetMember<int>(object, "count"), 12);
  EXPECT_EQ(TryGetMember<int>(object, "missing"), std::nullopt);
  EXPECT_THROW(GetMember(object, "missing"), NotFoundError);

  // "list" still holds an array, so this call puts the new object in its place. The next call
  // finds that object and keeps it, which is why both "a" and "b" survive.
  GetOrCreateMember(object, "list", Json::Object()).Set("a", 1);
  GetOrCreateMember(object, "list", Json::Object()).Set("b", 2);
  // A null is refused and leaves the old value alone, so "count" is still 12 in the text below.
  EXPECT_FALSE(TrySetValue(object, "count", nullptr));
  EXPECT_TRUE(TrySetValue(object, "name", "kelp"));
  EXPECT_EQ(object.ToText(), R"({"list":{"a":1,"b":2},"count":12,"name":"kelp"})");
}

TEST_F(DocumentsTest, FarmsThatDifferOnlyInEmptyObjectsAreTheSame) {
  const Json held = Json::Parse(R"({"custom":{"drop":{}},"items":{"1":{"uid":"field","tags":[]}},"level":2})");
  const Json saved = Json::Parse(R"({"items":{"1":{"uid":"field","tags":[]}},"level":2})");
  // Removal works from the inside out: without "drop", "custom" is empty too and goes with it. The
  // empty array "tags" is not an object and stays.
  EXPECT_EQ(WithoutEmptyObjects(held), WithoutEmptyObjects(saved));
  EXPECT_EQ(WithoutEmptyObjects(held).ToText(), saved.ToText());
  EXPECT_NE(WithoutEmptyObjects(Json::Parse(R"({"custom":{"drop":{"pearl":1}}})")), Json::Object());
}

}  // namespace Tidewell
