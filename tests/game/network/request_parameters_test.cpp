/*
 * Checks the text that each kind of value gets as a request parameter.
 */
#include "game/network/requests/request_parameters.h"

#include "tests/support/engine_test.h"

namespace Tidewell {

using RequestParametersTest = EngineTest;

TEST_F(RequestParametersTest, RequestParameterTexts) {
  RequestParameters parameters;
  WriteRequestParameter(parameters, "flag", true);
  // A literal converts to bool by the language's own rules, yet it must be kept as text.
  WriteRequestParameter(parameters, "text", "as is");
  WriteRequestParameter(parameters, "json", Json::Object({{"a", 1}}));
  WriteRequestParameter(parameters, "none", std::optional<int64_t>());
  EXPECT_EQ(Json::From(parameters).ToText(), R"({"flag":"true","text":"as is","json":"{\"a\":1}","none":null})");

  // Writing a name again replaces its value.
  WriteRequestParameter(parameters, "flag", -5);
  WriteRequestParameter(parameters, "largest", UINT32_MAX);
  EXPECT_EQ(parameters["flag"], "-5");
  EXPECT_EQ(parameters["largest"], "4294967295");
}

}  // namespace Tidewell
