#include "game/services/native/open_link_command.h"

#include "engine/device/platform.h"
#include "game/core/session/session.h"
#include "game/services/localization/localization_utility.h"
#include "game/services/native/platform_native_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/alerts/alert_popup.h"

namespace Tidewell {

namespace {

constexpr char TITLE_KEY[] = "link.unopened.title";
constexpr char MESSAGE_KEY[] = "link.unopened.message";
constexpr char OK_KEY[] = "link.unopened.ok";
constexpr char ADDRESS_TAG[] = "{address}";

std::string WithAddress(std::string text, const std::string& address) {
  if (const size_t at = text.find(ADDRESS_TAG); at != std::string::npos)
    text.replace(at, std::char_traits<char>::length(ADDRESS_TAG), address);
  return text;
}

}  // namespace

// A link's query may carry the player's identifiers, such as the advertising id of an invitation to another game: the
// address shown stops before it.
std::string ShownAddress(const std::string& url) {
  constexpr std::string_view mail = "mailto:";
  const std::string address = url.starts_with(mail) ? url.substr(mail.size()) : url;
  return address.substr(0, address.find_first_of("?#"));
}

std::string EscapeUrlComponent(std::string_view value) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const unsigned char byte : value) {
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                       std::string_view("-._~").contains(char(byte));
    if (plain)
      out += char(byte);
    else
      out += {'%', digits[byte >> 4], digits[byte & 15]};
  }
  return out;
}

Task<bool> OpenLinkCommand::Execute(this OpenLinkCommand self) {
  if (Platform::OpenUrl(self.Url)) co_return true;
  const std::string address = ShownAddress(self.Url);
  // In the game the game's own alert says it; the system's box only stands in before the interface has started,
  // where the caller brings the texts itself.
  if (!self.Texts && Session::Service::TryGet<IUiService>()) {
    const auto alert = New<AlertPopupModel>();
    alert->HeaderTextKey = TITLE_KEY;
    alert->MessageTextKey = MESSAGE_KEY;
    alert->ButtonTextKey = OK_KEY;
    alert->LocalizationTags = {{"address", address}};
    co_await ShowElementCommand(alert, false).Execute();
    co_return false;
  }
  const auto native = Session::Service::TryGet<IPlatformNativeService>();
  if (!native) co_return false;
  const auto text = [&](const std::string& key) {
    return self.Texts ? WithAddress(self.Texts(key), address)
                      : LocalizationUtility::Localize(key, {{"address", address}});
  };
  co_await native->ShowPopup(text(TITLE_KEY), text(MESSAGE_KEY), {text(OK_KEY)});
  co_return false;
}

}  // namespace Tidewell
