#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/async/task.h"

namespace Tidewell {

// Opens a web or mail address. When the device opens nothing, as a desktop with no browser or mail program, a dialog
// of the platform says so and names the address, so that a tap is never answered by nothing.
struct OpenLinkCommand {
  // Whether the address was opened.
  Task<bool> Execute(this OpenLinkCommand self);

  std::string Url;
  // The text of a key. Without it the localisation service words the dialog; the consent screen, which comes before
  // that service, passes its own pack.
  std::function<std::string(const std::string&)> Texts;
};

// What the dialog shows of an address: a mail address without its scheme and its subject and body.
std::string ShownAddress(const std::string& url);

// A value made fit to stand as one component of an address, a path segment or a query value: every byte but letters,
// digits and "-._~" is written as "%" and two hexadecimal digits, so that an id's ":" or "&" stays part of it.
std::string EscapeUrlComponent(std::string_view value);

}  // namespace Tidewell
