/*
 * Builds the form bodies that tests post to the server. Values are percent-escaped and joined with
 * "&", and a fixed head with the player and a short signature goes before them.
 */
#include "tests/server/signed_forms.h"

#include <cctype>

#include "base/bytes/digest.h"
#include "base/deployment/deployment.h"
#include "base/text/format.h"

namespace Tidewell {

std::string FormEscaped(const std::string& text) {
  std::string escaped;
  // The unsigned type keeps bytes above 0x7F valid for isalnum and gives them two hex digits. A
  // space becomes "%20".
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':')
      escaped += static_cast<char>(c);
    else
      escaped += Format("%{:02X}", static_cast<int>(c));
  }
  return escaped;
}

std::string FormOf(const FormFields& fields) {
  std::string form;
  for (const auto& [name, value] : fields) form += (form.empty() ? "" : "&") + name + "=" + FormEscaped(value);
  return form;
}

std::string ShortSignature(char kind, DateTime now) {
  const Deployment& settings = Deployment::Current();
  // The integer division numbers the time window, so requests of one kind within one window carry
  // the same signature.
  const std::string digest = Md5Hex(Format("{}{}{}", settings.SignatureSource.substr(settings.SignatureBaseOffset, 4),
                                           kind, now.UnixSeconds() / settings.SignatureWindowSeconds));
  return kind + digest.substr(settings.ShortSignatureOffset, 4);
}

std::string ShortSignedForm(const std::string& player, DateTime now, char kind) {
  return "env=dev&game=tidewell&id=" + FormEscaped(player) + "&sn=fb&r=5&s=" + ShortSignature(kind, now) +
         "&table=table&reqId=ignore";
}

std::string ShortSignedForm(const std::string& player, DateTime now, const FormFields& fields) {
  std::string form = ShortSignedForm(player, now);
  if (!fields.empty()) form += "&" + FormOf(fields);
  return form;
}

}  // namespace Tidewell
