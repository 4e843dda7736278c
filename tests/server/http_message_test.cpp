#include "server/http/http_message.h"

#include <gtest/gtest.h>

#include <optional>

namespace Tidewell {
namespace {

ServerCall CallWith(const std::string& form) { return ServerCall({.Method = "POST", .Target = "/x", .Body = form}); }

// Every server reads its numbers by one rule: decimal digits with an optional minus, within the field's bounds.
TEST(ServerCallTest, ANumberIsPlainDecimalDigitsWithinItsBounds) {
  const struct {
    std::string Form;
    std::optional<int64_t> Read;  // Nothing: refused.
  } cases[] = {{"n=42", 42}, {"n=-7", -7}, {"n=0", 0},    {"n=101", {}}, {"n=+5", {}},  {"n=%205", {}},
               {"n=5x", {}}, {"n=-", {}},  {"n=1e3", {}}, {"n=-0", 0},   {"n=3.0", {}}, {"n=99999999999999999999", {}}};
  for (const auto& [form, read] : cases) {
    const ServerCall call = CallWith(form);
    if (read) {
      EXPECT_EQ(call.RequiredNumber("n", -10, 100), *read) << form;
    } else {
      EXPECT_THROW(call.Number("n", -10, 100), RequestRefused) << form;
    }
  }
  EXPECT_EQ(CallWith("m=1").Number("n", 0, 1), std::nullopt);
  EXPECT_EQ(CallWith("n=").Number("n", 0, 1), std::nullopt);
  EXPECT_THROW(CallWith("m=1").RequiredNumber("n", 0, 1), RequestRefused);
}

// Texts are counted in characters, and bytes that are no UTF-8 are refused.
TEST(ServerCallTest, ATextIsUtf8AndCountedInCharacters) {
  EXPECT_EQ(CallWith("t=Gr%C3%BCn").Text("t", 4), "Grün");
  EXPECT_THROW(CallWith("t=Gr%C3%BCne").Text("t", 4), RequestRefused);
  EXPECT_THROW(CallWith("t=%FF").Text("t", 4), RequestRefused);
  EXPECT_EQ(CallWith("u=1").Text("t", 4), "");
  EXPECT_THROW(CallWith("u=1").RequiredText("t", 4), RequestRefused);
}

}  // namespace
}  // namespace Tidewell
