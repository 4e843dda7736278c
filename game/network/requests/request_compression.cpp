#include "game/network/requests/request_compression.h"

#include <cstddef>
#include <string_view>

namespace Tidewell {

namespace {

// Escapes into the form as it grows: the state's batch of changes is most of a write's form, and a copy of each
// escaped value, joined again, cost its length twice over.
void AppendFormEscaped(std::string& form, std::string_view text) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  for (const unsigned char byte : text) {
    const bool isAlphanumeric =
        (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    if (isAlphanumeric || std::string_view("-_.*").contains(byte))
      form += static_cast<char>(byte);
    else if (byte == ' ')
      form += '+';
    else
      form += {'%', digits[byte >> 4], digits[byte & 15]};
  }
}

}  // namespace

std::string RequestCompression::FormEscaped(std::string_view text) {
  std::string form;
  form.reserve(text.size() + text.size() / 2);
  AppendFormEscaped(form, text);
  return form;
}

std::string RequestCompression::DictionaryToByteArray(const RequestParameters& parameters) {
  size_t length = 0;
  for (const auto& [key, value] : parameters) length += key.size() + (value ? value->size() : 0) + 2;
  std::string form;
  form.reserve(length + length / 2);
  for (const auto& [key, value] : parameters) {
    if (!form.empty()) form += '&';
    AppendFormEscaped(form, key);
    form += '=';
    if (value) AppendFormEscaped(form, *value);
  }
  return form;
}

}  // namespace Tidewell
