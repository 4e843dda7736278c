/*
 * Builds the signed-for map of server addresses from one public URL, and answers two small
 * plain-text questions beside it: the server's time and a state server's address. The map is
 * filled in layers, where a later layer may replace what an earlier one set: the fixed names, the
 * names per network, the names per environment, the testers, then the overrides. The time reply
 * needs no instance, as it rests on the current deployment's key alone.
 */
#include "server/services/environment_server.h"

#include "base/bytes/digest.h"
#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "server/http/signatures.h"

namespace Tidewell {

ServerReply EnvironmentServer::Container(const ServerCall& call, DateTime now) const {
  CheckEnvironmentSignature(call);
  const std::string& signatureSource = Deployment::Current().SignatureSource;
  Json variables = Json::Object({{"timeServer", _url + "/time"},
                                 {"server_unix_time", now.UnixSeconds()},
                                 {"remote_static", _url + "/static"},
                                 {"groupPage", "https://tidewell.example/community"},
                                 {"abtest_url", _url + "/ab-tests"},
                                 {"new_tessivo_url", _url + "/offers"},
                                 {"tessivo_url", _url + "/offers"},
                                 {"location_schedules_url", _url + "/location-schedules"},
                                 {"new_locations_url", _url + "/locations"},
                                 {"locations_url", _url + "/locations"},
                                 {"battle_pass_url", _url + "/battle-pass"},
                                 {"supportAttachment_server", _url + "/support/attachment"},
                                 {"bearServer", _url + "/analytics"},
                                 {"apple_id_server", _url + "/apple"},
                                 {"location_competition", _url + "/location_competition"},
                                 {"neighborhood", _url + "/neighborhood"},
                                 {"chat", _url + "/chat"},
                                 {"regatta", _url + "/regatta"},
                                 {"base_news_url", _url + "/news"},
                                 {"news_url", _url + "/news/feed"},
                                 {"community", "https://tidewell.example/community"},
                                 {"community_twitter", "https://tidewell.example/community/posts"},
                                 {"state_server_read_proxy", _url},
                                 {"timeS", signatureSource}});
  // Each network gets a pair of names, such as "state_server_fb" and "timeS_fb", with the same two
  // values for all of them.
  for (const std::string network : {"fb", "io", "an", "am", "em", "io_ch"}) {
    variables.Set("state_server_" + network, _url);
    variables.Set("timeS_" + network, signatureSource);
  }
  // A tester may play in another environment; this server stands for each of them.
  for (const std::string environment : {"dev", "rc"})
    for (const std::string name : {"neighborhood", "battle_pass_url"})
      variables.Set(name + "_" + environment, variables[name]);
  if (Testers) variables.Set("repus", *Testers);
  // The overrides go last so that they win over every name set above, "repus" included. The "_dev"
  // and "_rc" names are filled in before this step, from the addresses as built here.
  for (const auto& [name, value] : Overrides.Members()) variables.Set(name, value);
  return {.Body = variables.ToText()};
}

// The whole path must match: "container.page.qx_fb_prod.state_server" is answered, while "em" and
// "io_ch", which the container does name, get the 404.
ServerReply EnvironmentServer::MonitorConfiguration(const ServerCall& call) const {
  for (const char* network : {"fb", "io", "an", "am"})
    if (call.Optional("path") == Format("container.page.qx_{}_prod.state_server", network))
      return {.Body = _url + std::string(StateServerPrefix), .ContentType = "text/plain"};
  throw RequestRefused(404, "there is no such setting");
}

// The digest covers the key, the seconds and the key again, and four of its hex digits are sent.
// At second 1000 the hashed text is key, "1000", key, and the reply is "1000:" with those four
// digits. Both places must use the same second, or the digits no longer belong to the time.
ServerReply EnvironmentServer::SignedTime(DateTime now) {
  const Deployment& deployment = Deployment::Current();
  const std::string digest = Md5Hex(Format("{0}{1}{0}", deployment.TimeReplyKey, now.UnixSeconds()));
  return {.Body = Format("{}:{}", now.UnixSeconds(), digest.substr(deployment.TimeSignatureOffset, 4)),
          .ContentType = "text/plain"};
}

}  // namespace Tidewell
