/*
 * Builds small packs from files held in memory and checks the catalog, the error messages, the
 * folder written and the bundle format. A file's first folder names its bundle, and the rest of
 * its path without the extension is its address, so "ui/Kit/House.json" is "Kit/House" in "ui".
 */
#include "tools/pack_builder/pack_builder.h"

#include "base/bytes/digest.h"
#include "engine/assets/assets.h"
#include "engine/content/bundle.h"
#include "engine/content/content_catalog.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

class PackBuilderTest : public EngineTest {
protected:
  // Adds the real pack.json, which the test contents leave out; the map is taken by value, so the
  // caller's stays unchanged.
  static ContentFiles PackOf(ContentFiles content) {
    content["pack.json"] = ReadFile("content/pack.json").value();
    return MakePack(std::move(content));
  }

  // An empty answer means that the pack was built. Only a ContentError becomes text; other
  // exceptions leave the helper and fail the test.
  static std::string FailureOf(const ContentFiles& content) try {
    return PackOf(content), "";
  } catch (const ContentError& error) {
    return error.what();
  }
};

// Barn leads to House in "ui", which leads on to Roof in "art" and back to Barn, so the search
// must follow indirect references and still end on a cycle. The emoji address is found, but needs
// no bundle.
TEST_F(PackBuilderTest, AnAssetNeedsTheBundlesOfAllThatItLeadsTo) {
  const ContentFiles pack = PackOf({{"farm/Barn.json", R"({"base": "Kit/House", "icon": "emoji:x"})"},
                                    {"ui/Kit/House.json", R"({"next": "Barn", "roof": ["Art/Roof"]})"},
                                    {"art/Art/Roof.svg", "<svg/>"},
                                    {"sea/Boat.json", "{}"}});
  const auto map = New<LocationMap>("", ContentCatalogData::Parse(pack.at("local/desktop/catalog_Shared_1.json")));
  const auto bundlesOf = [&](const std::string& key) {
    std::string keys;
    for (const auto& bundle : map->FindAsset(key)->Dependencies) keys += bundle->Key + " ";
    return keys;
  };
  EXPECT_EQ(bundlesOf("Barn"), "art farm ui ");
  EXPECT_EQ(bundlesOf("Boat"), "sea ");
  EXPECT_EQ(bundlesOf("emoji:x"), "");
}

TEST_F(PackBuilderTest, AMistakeNamesItsFile) {
  EXPECT_TRUE(FailureOf({{"farm/Barn.json", "{"}}).starts_with("farm/Barn.json: "));
  EXPECT_EQ(FailureOf({{"farm/Barn.json", "{}"}, {"sea/Barn.svg", ""}}),
            "sea/Barn.svg: farm/Barn.json has the same address, Barn");
}

TEST_F(PackBuilderTest, WritingDropsWhatIsStaleAndSparesAFolderThatIsNoPack) {
  const TemporaryFolder folder;
  WritePack(PackOf({{"farm/Barn.json", "{}"}}), folder.Path());
  const ContentFiles next = PackOf({{"sea/Boat.json", "{}"}});
  WritePack(next, folder.Path());
  EXPECT_EQ(ReadContentFolder(folder.Path()), next);
  // The pack just written has a "local" folder, which holds files but is no pack itself, so
  // writing there must throw.
  EXPECT_THROW(WritePack(next, folder.Path() + "/local"), Error);
}

TEST_F(PackBuilderTest, ADamagedBundleIsRefused) {
  const std::string sound = Bundle::Pack({{"farm/Barn.json", "{}"}});
  EXPECT_EQ(New<Bundle>(sound, Crc32(sound))->Read("Barn")->Bytes, "{}");
  EXPECT_THROW(New<Bundle>(sound, Crc32(sound) + 1), FormatError);
  // No checksum is passed here, so the bundle's own format must reveal the cut, the junk, and the
  // paths that climb out of their folder or start at the root.
  for (const std::string& bytes : {sound.substr(0, sound.size() - 1), sound.substr(0, 22), std::string("junk"),
                                   Bundle::Pack({{"../Barn.json", "{}"}}), Bundle::Pack({{"/Barn.json", "{}"}})})
    EXPECT_THROW(New<Bundle>(bytes), FormatError) << bytes;
}

}  // namespace
}  // namespace Tidewell
