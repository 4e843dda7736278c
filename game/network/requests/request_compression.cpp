#include "game/network/requests/request_compression.h"

#include <cctype>

namespace Tidewell {

std::string RequestCompression::FormEscaped(std::string_view text) {
  std::string form;
  form.reserve(text.size() + text.size() / 2);
  constexpr std::string_view digits = "0123456789ABCDEF";
  for (const unsigned char byte : text) {
    if ((byte < 0x80 && std::isalnum(byte)) || std::string_view("-_.*").contains(byte))
      form += byte;
    else if (byte == ' ')
      form += '+';
    else
      form += {'%', digits[byte >> 4], digits[byte & 15]};
  }
  return form;
}

std::string RequestCompression::DictionaryToByteArray(const RequestParameters& parameters) {
  std::string form;
  for (const auto& [key, value] : parameters) {
    if (!form.empty()) form += '&';
    form += FormEscaped(key) + '=' + FormEscaped(value.value_or(""));
  }
  return form;
}

}  // namespace Tidewell
