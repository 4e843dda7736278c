/*
 * Sends a problem report in two steps that share one report id: the player's state is posted to
 * the support server, then a mail that quotes the id is opened, so that the two can be matched.
 * The mail waits for the upload to succeed. A failure is logged and raised again for the caller.
 */
#include "game/services/support/bug_report_provider.h"

#include "base/bytes/digest.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/device/device_info.h"
#include "engine/device/platform.h"
#include "game/core/log/log.h"
#include "game/core/providers/base_provider.h"
#include "game/core/version/version_utility.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/parameter_writer.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/request_random.h"
#include "game/network/requests/uri.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/native/open_link_command.h"

namespace Tidewell {
namespace {

class BugReportModifier : public ParameterWriter<BugReportModifier> {
public:
  using ParameterWriter::ParameterWriter;

  BugReportModifier& WriteReportId(Text id) { return Write("reportID", id); }
  BugReportModifier& WriteUserId(Text id) { return Write("userID", id); }
  BugReportModifier& WriteVersion() { return Write("version", VersionUtility::FullVersion()); }
  BugReportModifier& WritePlatform() { return Write("platform", EnvironmentUtility::SocialNetwork()); }
  BugReportModifier& WritePayingType(Text type) { return Write("payingType", type); }
};

std::string GenerateReportId(const std::string& userId) {
  // The hash is the same in each report of one user, while the number tells the reports apart. It
  // is padded to seven digits: 42 is written as 0000042.
  return Format("x{}.x{:07}", Md5Hex(userId), RequestRandom().Range(0, 10'000'000));
}

std::string GetPayingType(uint32_t realSpent) {
  // The limits are tested from the highest down and are themselves excluded: 80 is still
  // paying_dolphine, 81 is paying_whale. Changing the order would let a lower limit catch the
  // larger sums.
  if (realSpent > 500) return "paying_extra_whale";
  if (realSpent > 80) return "paying_whale";
  if (realSpent > 7) return "paying_dolphine";
  return realSpent > 0 ? "paying_minnow" : "non_paying";
}

// Form escaping turns a space into a plus, which a mailto link would show as a plus. A real plus
// is %2B by then, so the replacement reaches only the spaces.
std::string MailEscaped(std::string_view text) { return ReplaceAll(RequestCompression::FormEscaped(text), "+", "%20"); }

}  // namespace

class BugReportProvider final : public BaseProvider, public IBugReportProvider {
  Task<> OnRun() override { return {}; }

  Task<> SendBugReport(BugReportSource source) override {
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    const std::string userId = state->CurrentId();
    const std::string reportId = GenerateReportId(userId);
    try {
      co_await Upload(*state, reportId);
      SendMail(userId, reportId, SourceToString(source));
    } catch (const CancelledError&) {
      // Being cancelled is no failure of the report, so it passes on without an error in the log.
      throw;
    } catch (const std::exception& error) {
      Log::Error(Format("{0} {1}", "SendBugReport", error.what()));
      throw;
    }
  }

  static Task<std::string> Upload(const IStateModel& state, const std::string& reportId) {
    RequestParameters parameters;
    BugReportModifier(parameters)
        .WriteReportId(reportId)
        .WriteUserId(state.CurrentId())
        .WriteVersion()
        .WritePlatform()
        .WritePayingType(GetPayingType(state.AcquisitionTotalCost()));
    // The state's text is the body of the post; the parameters gathered above go with the address.
    return RequestBuilder::BuildPost(Uri::Create("supportAttachment_server", "", parameters),
                                     state.ModelToken().ToIndentedText(), Channel::DirectCriticalErrors,
                                     {.Handler = &RequestExtensions::FlashParseResponseErrors})
        ->SendRequest();
  }

  void SendMail(const std::string& userId, const std::string& reportId, const std::string& sourceLabel) const {
    // The player writes above the dashes. The lines below them tie the mail to the upload through
    // REPORT_ID.
    const std::string body = Format(
        "Please describe your "
        "problem\n\n--------------\nPlayer-ID:{}\nREPORT_ID={}\nPLATFORM=({}_{})\nFROM={}\n[{}][NATIVE]",
        userId, reportId, EnvironmentUtility::SocialNetwork(), VersionUtility::FullVersion(), sourceLabel,
        DeviceInfo::Current().Region);
    // Nothing waits for the link to open, so SendBugReport ends without knowing whether a mail was
    // written.
    OpenLinkCommand{
        Format("mailto:{}?subject={}&body={}", _supportAddress, MailEscaped("I have a problem"), MailEscaped(body))}
        .Execute()
        .Forget();
  }

  const std::string& SourceToString(BugReportSource source) const {
    return source == BugReportSource::Rate ? _rateSourceLabel : _settingsSourceLabel;
  }

  std::string _settingsSourceLabel = "settings";
  std::string _rateSourceLabel = "rate";
  std::string _supportAddress;

  STORED(BugReportProvider, BaseProvider, _settingsSourceLabel, _rateSourceLabel, _supportAddress);
};

REGISTER_STORED(BugReportProvider);

}  // namespace Tidewell
