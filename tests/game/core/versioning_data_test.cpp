/*
 * Passes catalog versions through Initialize and checks that those with a slash, a backslash or
 * two dots in a row are not found afterwards, while "1.2.0" is.
 */
#include "game/core/version/versioning_data.h"

#include "tests/support/engine_test.h"

namespace Tidewell {

using VersioningDataTest = EngineTest;

TEST_F(VersioningDataTest, AServersVersionThatCouldLeaveItsFolderCountsAsAbsent) {
  for (const std::string version : {"1.2.0", "../1", "a/b", "a\\b", "1..2"}) {
    const auto data = New<VersioningData>();
    data->catalogs = {{"main", version}};
    data->Initialize();
    EXPECT_EQ(data->TryFindCatalogVersion("main").has_value(), version == "1.2.0") << version;
  }
}

}  // namespace Tidewell
