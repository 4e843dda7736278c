/*
 * Runs the player's social account on top of the SDK, whose callbacks are turned into awaitable
 * tasks through TaskSource. At start the service initializes the SDK and tries to restore the last
 * session, guided by the token kept in the secure store. A login by the player takes the same
 * inner path and then starts the binding of the farm. Each token taken updates both the
 * process-wide user id and the stored token, while a logout empties the store and tells the
 * listeners. The commands at the end reach the service through the session and tolerate its
 * absence.
 */
#include "game/social/account/facebook_service.h"

#include "base/async/task_source.h"
#include "base/text/text.h"
#include "engine/device/platform.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/mobile/social_sdk.h"
#include "engine/storage/secure_store.h"
#include "game/core/crash/crash_capture_transaction.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/network/identity/user_id_commands.h"
#include "game/network/transport/log_masking.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/language_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/account/assign_facebook_state_command.h"

namespace Tidewell {
void LocalizeShareSheet() {
  // Before the localization service exists there is nothing to translate with, so the sheet's
  // texts are left as they are.
  if (!Session::Service::TryGet<ILocalizationService>()) return;
  ShareSheet::SetCardTexts({{"Box/Copy/Label", LocalizationUtility::Localize("social.share.copy")},
                            {"Box/Close/Label", LocalizationUtility::Localize("social.card.close")},
                            {"Copied", LocalizationUtility::Localize("social.share.copied")}});
}

namespace {

// What belongs to the process, and so outlives a reload: the id of the last login check.
struct FacebookAccount final : EngineModule {
  std::string UserId;
};

FacebookAccount& Account() { return Engine::Module<FacebookAccount>(); }

bool IsOnWebPlayer() { return Platform::Current() == RuntimePlatform::WebPlayer; }

// The words of the network's cards, in the player's language once the texts are there.
void SetCardTexts() {
  if (!Session::Service::TryGet<ILocalizationService>()) return;
  std::map<std::string, std::string> texts;
  // The first entry spells out std::pair to give the list its element type; the braced entries
  // after it could not be deduced alone.
  for (const auto& [path, key] : {std::pair("Login/Title", "social.card.login.title"),
                                  {"Login/Email/Placeholder", "social.card.email"},
                                  {"Login/Password/Placeholder", "social.card.password"},
                                  {"Login/LogIn/Label", "social.card.log_in"},
                                  {"Login/Create/Label", "social.card.create_account"},
                                  {"Login/Cancel/Label", "social.card.cancel"},
                                  {"Create/Title", "social.card.create.title"},
                                  {"Create/Name/Placeholder", "social.card.name"},
                                  {"Create/Email/Placeholder", "social.card.email"},
                                  {"Create/Password/Placeholder", "social.card.password"},
                                  {"Create/Repeat/Placeholder", "social.card.password_again"},
                                  {"Create/Submit/Label", "social.card.create_account"},
                                  {"Create/Back/Label", "social.card.back"},
                                  {"Consent/Title", "social.card.consent.title"},
                                  {"Consent/Text", "social.card.consent.text"},
                                  {"Consent/Continue/Label", "social.card.continue"},
                                  {"Consent/Cancel/Label", "social.card.cancel"},
                                  {"Box/Title", "social.card.request.title"},
                                  {"Box/Send/Label", "social.card.send"},
                                  {"Box/Close/Label", "social.card.close"},
                                  {"error.wrong_login", "social.card.error.wrong_login"},
                                  {"error.passwords_differ", "social.card.error.passwords_differ"},
                                  {"error.name_length", "social.card.error.name_length"},
                                  {"error.not_email", "social.card.error.not_email"},
                                  {"error.password_length", "social.card.error.password_length"},
                                  {"error.email_taken", "social.card.error.email_taken"},
                                  {"error.unreachable", "social.card.error.unreachable"}})
    texts.emplace(path, LocalizationUtility::Localize(key));
  SocialSdk::SetCardTexts(std::move(texts));
  LocalizeShareSheet();
}

// The graph's reply of a friend list, of which only the first page is read.
struct FacebookFriendEntry {
  std::string Id;

  static FacebookFriendEntry FromJson(const Json& json) { return {json.Get<std::string>("id")}; }
};

struct FacebookFriendsResponse {
  std::optional<std::vector<FacebookFriendEntry>> Data;

  static FacebookFriendsResponse FromJson(const Json& json) {
    return {json.Get<std::optional<std::vector<FacebookFriendEntry>>>("data")};
  }
};

// None when the reply or its "data" is missing; a reply of another form is a FormatError.
std::optional<std::vector<std::string>> FriendIdsOf(const std::string& raw) {
  // For example, {"data":[{"id":"7"},{"id":"9"}]} gives "7" and "9", {"data":[]} gives an empty
  // list, and {} gives none.
  const Json reply = Json::Parse(raw);
  if (!reply.IsObject()) return std::nullopt;
  const auto response = FacebookFriendsResponse::FromJson(reply);
  if (!response.Data) return std::nullopt;
  std::vector<std::string> ids;
  for (const FacebookFriendEntry& entry : *response.Data) ids.push_back(entry.Id);
  return ids;
}

}  // namespace

// Talks to the social network's SDK for the account.
class FacebookService final : public BaseService, public IFacebookService {
public:
  // The key in the secure store. Under another key the token of an earlier run would not be found,
  // and OnRun would not try to restore that login.
  static constexpr char PREFS_TOKEN_ID[] = "CachedTokenString";
  // In milliseconds; LoadFriends hands it to the retry helper along with the count.
  static constexpr int REQUEST_RETRY_TIMEOUT = 1000;
  static constexpr int REQUEST_RETRIES_COUNT = 3;

  bool IsUserLoggedIn() const override { return SocialSdk::IsLoggedIn(); }
  // Comes from the last token taken, and no logout here empties it; IsUserLoggedIn tells whether
  // the account is connected.
  std::string UserId() const override { return Account().UserId; }

  Task<bool> Login() override {
    if (AssignFacebookStateCommand::IsRunning()) {
      Log::Info("A login is ignored while the account binding runs");
      co_return false;
    }
    // Keeps the service alive while the coroutine is suspended; "this" alone would not.
    const Ref<FacebookService> self(this);
    if (!co_await InnerLogin()) co_return false;
    // The binding is started but not awaited: true means that the login succeeded, not that the
    // farm is bound. It starts even if InnerLogin found the player logged in already.
    New<AssignFacebookStateCommand>()->Execute().Forget();
    co_return true;
  }

  void Logout() override {
    if (IsOnWebPlayer()) return;
    // Without an SDK session only the stored token is dropped, so that the next start does not try
    // to restore it; no listener is told.
    if (SocialSdk::IsLoggedIn())
      InnerLogout();
    else
      SetCachedTokenString({});
  }

  Task<std::string> LoadUserName(std::string userId) override {
    const CrashCaptureScope transaction("Facebook LoadUserName");
    // For the id "42" the path is "42?fields=first_name". A blank error counts as success; any
    // other is thrown to the caller.
    const SocialGraphResult answer = co_await Graph(userId + "?fields=first_name");
    if (!Trim(answer.Error).empty()) throw Error(answer.Error);
    const Json* const name = answer.ResultDictionary.Find("first_name");
    if (!name) throw Error("The key \"first_name\" is not in the answer");
    co_return name->As<std::string>();
  }

  Task<Ref<Sprite>> LoadAvatar(std::string userId) override {
    const CrashCaptureScope transaction("Facebook LoadAvatar");
    const SocialGraphResult answer = co_await Graph(userId + "/picture?type=large");
    if (!Trim(answer.Error).empty()) throw Error(answer.Error);
    if (!answer.Texture) throw Error("The answer holds no picture");
    co_return answer.Texture;
  }

  Task<std::vector<std::string>> LoadFriends(CancellationToken token) override {
    // An empty list is a valid cached answer too. The cache holds until the next InnerLogin or
    // SilentlyLogin, which may bring in another account.
    if (_friends) co_return *_friends;
    const Ref<FacebookService> self(this);
    // Only an error answer of the graph leaves InnerLoadFriends as an exception for the helper to
    // handle; an unreadable reply comes back as an empty list. No result at all also ends as an
    // empty list.
    const auto loaded = co_await TaskUtility::Execute<std::vector<std::string>>(
        [self](CancellationToken token) { return self->InnerLoadFriends(token); }, REQUEST_RETRIES_COUNT,
        Milliseconds(REQUEST_RETRY_TIMEOUT), token);
    co_return loaded.value_or(std::vector<std::string>());
  }

  Task<> InviteFriends() override {
    // Calls made while an invitation is under way share its task, so a second tap opens no second
    // card.
    if (!_inviteFriendsTask) {
      const TaskSource<> done;
      _inviteFriendsTask = done.GetTask();
      Invite(done).Forget();
    }
    return *_inviteFriendsTask;
  }

  void ClearCachedToken() override { SetCachedTokenString({}); }

  static std::string CachedTokenString() { return SecureStore::Get(PREFS_TOKEN_ID); }

private:
  Task<> OnRun() override {
    // Must come first, since all the steps below use the SDK.
    co_await Initialize();
    if (Platform::Current() != RuntimePlatform::Editor) {
      const CrashCaptureScope transaction("Facebook ActivateApp");
      SocialSdk::ActivateApp();
    }
    // The web player logs in even without a stored token. If that stores one, the InnerLogin
    // further down returns early through CheckLoggedIn.
    if (IsOnWebPlayer()) co_await InnerLogin();
    // With no stored token the player is not asked to log in at start; a session that the SDK
    // still holds is taken over quietly.
    if (Trim(CachedTokenString()).empty()) {
      CheckLoggedIn();
      co_return;
    }
    if (Platform::Current() == RuntimePlatform::Android) {
      // Android first tries to restore the login without a card, and shows one only if that fails.
      if (!co_await SilentlyLogin()) co_await InnerLogin();
    } else {
      co_await InnerLogin();
    }
  }

  static Task<> Initialize() {
    if (SocialSdk::IsInitialized()) co_return;
    const CrashCaptureScope transaction("Facebook Initialize");
    const TaskSource<> initialized;
    // The second callback stops game time while the SDK covers the game, and sets the scale to 1
    // when it is shown again.
    SocialSdk::Init([initialized] { initialized.Complete(); },
                    [](bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.f : 0.f); });
    co_await initialized.GetTask();
    // The callback says only that the initialization has ended, so the outcome is checked here.
    // The throw ends OnRun before any login.
    if (!SocialSdk::IsInitialized()) throw Error("Failed to Initialize the Facebook SDK");
  }

  static void SetCachedTokenString(const std::string& token) { SecureStore::Set(PREFS_TOKEN_ID, token); }

  void TakeToken(const SocialAccessToken& token) {
    Account().UserId = token.UserId;
    SetCachedTokenString(token.TokenString);
    Log::Info("Facebook UserId: " + LogMasking::MaskIdentifier(token.UserId));
  }

  // Resolves to whether the player is logged in. A session that exists already is accepted at
  // once, with no card and no ConnectedStateChanged; otherwise the card is shown and its outcome
  // announced.
  Task<bool> InnerLogin() {
    _friends.reset();
    if (CheckLoggedIn()) co_return true;
    Log::Info("Start login");
    const CrashCaptureScope transaction("Facebook Login");
    // Set just before the card opens, so that it follows the language in use now.
    SetCardTexts();
    const TaskSource<SocialLoginResult> answered;
    SocialSdk::LogInWithReadPermissions({"public_profile", "user_friends"},
                                        [answered](const SocialLoginResult& result) { answered.Complete(result); });
    const Ref<FacebookService> self(this);
    const SocialLoginResult result = co_await answered.GetTask();
    if (result.Cancelled || !Trim(result.Error).empty() || result.ResultDictionary.Contains("error")) {
      Log::Info(Format("Logout: IsCanceled: {0}. Error: {1}:", result.Cancelled, result.Error));
      InnerLogout();
    }
    // The SDK's own state decides the outcome, not the fields of the result.
    const bool ok = SocialSdk::IsLoggedIn();
    if (ok) {
      // The token in the result is preferred; the SDK's current one stands in when the result has
      // none.
      const auto token = result.AccessToken ? result.AccessToken : SocialSdk::CurrentAccessToken();
      if (token) TakeToken(*token);
    }
    ConnectedStateChanged.Invoke(ok);
    co_return ok;
  }

  // Needs both the logged-in state and a token, and then refreshes the stored id and token. An
  // exception counts as not logged in, so that a start or login can go on to the next way.
  bool CheckLoggedIn() {
    try {
      const auto token = SocialSdk::CurrentAccessToken();
      if (!SocialSdk::IsLoggedIn() || !token) return false;
      TakeToken(*token);
      return true;
    } catch (const std::exception& error) {
      Log::Error(std::string("Facebook CheckLoggedIn error: ") + error.what() + "\n");
      return false;
    }
  }

  // Asks the SDK for its login status instead of requesting permissions. A failure leaves the
  // stored token in place and logs nobody out, and a success raises no ConnectedStateChanged.
  Task<bool> SilentlyLogin() {
    _friends.reset();
    const CrashCaptureScope transaction("Facebook SilentlyLogin");
    const TaskSource<SocialLoginStatusResult> answered;
    SocialSdk::RetrieveLoginStatus([answered](const SocialLoginStatusResult& result) { answered.Complete(result); });
    const Ref<FacebookService> self(this);
    const SocialLoginStatusResult result = co_await answered.GetTask();
    if (!result.Error.empty()) {
      Log::Error("SilentlyLogin. Error: " + result.Error);
      co_return false;
    }
    if (result.Failed || !result.AccessToken) {
      Log::Info("SilentlyLogin. Failure: Access Token could not be retrieved");
      co_return false;
    }
    Log::Info("SilentlyLogin. Success: " + LogMasking::MaskIdentifier(result.AccessToken->UserId));
    Account().UserId = result.AccessToken->UserId;
    SetCachedTokenString(result.AccessToken->TokenString);
    co_return true;
  }

  Task<std::vector<std::string>> InnerLoadFriends(CancellationToken token) {
    const CrashCaptureScope transaction("Facebook LoadFriends");
    const TaskSource<SocialGraphResult> answered;
    // Cancelling ends the wait for the answer; the SDK request itself takes no token.
    answered.CancelWith(token);
    SocialSdk::Api("me/friends?fields=id", [answered](const SocialGraphResult& result) { answered.Complete(result); });
    const Ref<FacebookService> self(this);
    const SocialGraphResult answer = co_await answered.GetTask();
    if (!answer.Error.empty()) {
      const std::string message = "FacebookService unable to load friends " + answer.Error;
      Log::Error(message);
      _friends.reset();
      throw Error(message);
    }
    try {
      // A well-formed reply without "data" is cached as an empty list, so later calls do not ask
      // again.
      _friends = FriendIdsOf(answer.RawResult).value_or(std::vector<std::string>());
      co_return *_friends;
    } catch (const std::exception&) {
      // An unreadable reply is not cached, so the next LoadFriends asks the network again.
      _friends.reset();
      Log::Error("FacebookService friends parsing error " + answer.Error);
      co_return std::vector<std::string>();
    }
  }

  Task<> Invite(TaskSource<> done) {
    const Ref<FacebookService> self(this);
    const std::string message = co_await GetLocalizedCommand{.LocalizationKey = "fb.invite.message"}.Execute();
    SetCardTexts();
    // Open until the card's answer has been handled.
    const auto transaction = New<CrashCaptureTransaction>("Facebook InviteFriends", true);
    // Any answer ends the wait, whether the request was sent or not, and clearing the task lets
    // the next call open a new card. The captured reference keeps the service alive until then.
    SocialSdk::AppRequest(message, [self, done, transaction](const SocialAppRequestResult&) {
      done.Complete();
      self->_inviteFriendsTask.reset();
      transaction->Close();
    });
  }

  // Errors come back inside the result, so each caller must check them. The callback holds its own
  // copy of the source, which may therefore outlive this function.
  static Task<SocialGraphResult> Graph(std::string path) {
    const TaskSource<SocialGraphResult> answered;
    SocialSdk::Api(std::move(path), [answered](const SocialGraphResult& result) { answered.Complete(result); });
    return answered.GetTask();
  }

  void InnerLogout() {
    {
      // The braces close the crash scope before the listeners run, so their work is not counted as
      // part of the SDK's logout.
      const CrashCaptureScope transaction("Facebook LogOut");
      SocialSdk::LogOut();
    }
    SetCachedTokenString({});
    // Raised after the SDK logout and the emptied token, so that listeners do not act on the old
    // session.
    ConnectedStateChanged.Invoke(false);
    ClearStoredUserIdCommand().Execute().Forget();
  }

  // None means not loaded yet, as opposed to loaded and empty.
  std::optional<std::vector<std::string>> _friends;
  std::optional<Task<>> _inviteFriendsTask;
  STORED(FacebookService, BaseService);
};

REGISTER_STORED(FacebookService);

Task<bool> UserLoggedInCommand::Execute(this UserLoggedInCommand) {
  const auto service = Session::Service::Get<IFacebookService>();
  // A missing service reads as logged out.
  co_return service && service->IsUserLoggedIn();
}

// The result of the login is dropped; a caller learns it from UserLoggedInCommand or
// ConnectedStateChanged.
Task<> LoginFacebookCommand::Execute(this LoginFacebookCommand) {
  const auto service = Session::Service::Get<IFacebookService>();
  if (service) co_await service->Login();
}

Task<> InviteFacebookCommand::Execute(this InviteFacebookCommand) {
  const auto service = Session::Service::Get<IFacebookService>();
  if (service) co_await service->InviteFriends();
}

Task<std::vector<std::string>> LoadFacebookFriendsCommand::Execute(this LoadFacebookFriendsCommand self) {
  const auto service = Session::Service::Get<IFacebookService>();
  // Logged out, the answer is empty without a request, even if the service still holds a cached
  // list.
  if (!service || !service->IsUserLoggedIn()) co_return std::vector<std::string>();
  co_return co_await service->LoadFriends(self._cancellationToken);
}

}  // namespace Tidewell
