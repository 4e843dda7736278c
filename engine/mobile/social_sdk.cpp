/*
 * Puts up the login, invitation and share cards and posts their forms to the network. The static
 * calls work on one SocialSdkState, which holds the token, the texts and a slot for each kind of
 * card. A card's Open loads its template and captures the input, its buttons act or start a
 * request, and Finish takes it down, empties its slot and passes the answer on. Answers wait for
 * NextFrame, so a caller is not called back from within its own call. When a slot is already
 * filled, a login joins the open card, an invitation is refused and a share replaces it.
 */
#include "engine/mobile/social_sdk.h"

#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/assets/assets.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/device/platform.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/image_sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/secure_store.h"
#include "engine/web/web.h"

namespace Tidewell {
namespace {

// Keep writes the token under this key and the state's constructor reads it, so a different key
// would leave logins already kept unread.
constexpr char TokenKey[] = "social_sdk.access_token";
constexpr char SignInAddress[] = "Social/SignIn";
constexpr char RequestAddress[] = "Social/Request";
constexpr char ShareAddress[] = "Social/Share";

// The device's own clock, as a phone's SDK judges its token by.
int64_t NowUnixSeconds() { return Time::DeviceNow().UnixSeconds(); }

// A field typed as "a b&c" comes out as "a%20b%26c", so that a typed "&" or "=" cannot begin
// another field.
std::string SocialFormText(const std::vector<std::pair<std::string, std::string>>& form) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  const auto escaped = [&](std::string_view text) {
    std::string out;
    // The byte is unsigned because std::isalnum must not get a negative character, and because
    // byte >> 4 has to stay within 0 to 15 to index the digits. The byte 0xE9 gives 14 and 9,
    // hence "%E9".
    for (const unsigned char byte : text) {
      if ((byte < 0x80 && std::isalnum(byte)) || std::string_view("-_.*").contains(byte))
        out += static_cast<char>(byte);
      else
        out += {'%', digits[byte >> 4], digits[byte & 15]};
    }
    return out;
  };
  std::string body;
  for (const auto& [key, value] : form) body += (body.empty() ? "" : "&") + escaped(key) + "=" + escaped(value);
  return body;
}

Task<WebResponse> PostToNetwork(std::string route, std::vector<std::pair<std::string, std::string>> form) {
  return Web::Send({.Method = "POST",
                    .Url = Deployment::Current().SocialNetworkUrl + "/" + route,
                    .Headers = {{"Content-type", "application/x-www-form-urlencoded"}},
                    .Body = SocialFormText(form),
                    .Timeout = 30s});
}

// What the network says went wrong: its own line, or a line of the transport's.
std::string ErrorOf(const WebResponse& response) {
  if (response.Result == WebResult::ConnectionError || response.Body.empty())
    return response.Error.empty() ? "The social network cannot be reached." : response.Error;
  // Two shapes are understood: {"error": "line"} and {"error": {"message": "line"}}. Any other
  // body, such as an HTML page with status 502, ends in the line with the status.
  const auto reply = Json::TryParse(response.Body);
  if (reply && reply->IsObject()) {
    const Json& error = (*reply)["error"];
    if (error.IsString()) return error.String();
    if (error.IsObject() && error["message"].IsString()) return error["message"].String();
  }
  return Format("The social network answered {}.", response.Status);
}

// The rule that a refused field broke, as the network names it ("name_length"), or nothing.
std::string ReasonOf(const WebResponse& response) {
  const auto reply = Json::TryParse(response.Body);
  if (!reply || !reply->IsObject()) return {};
  const Json& error = (*reply)["error"];
  // An error given as a plain string has no reason; the caller then falls back to ErrorOf's line.
  return error.IsObject() && error["reason"].IsString() ? error["reason"].String() : std::string();
}

class SignInCard;
class RequestCard;
class ShareCard;

struct SocialSdkState final : EngineModule {
  SocialSdkState() {
    // An unreadable or incomplete record leaves nobody logged in. One without "expires" gets 0,
    // which CurrentAccessToken takes as long past.
    const auto kept = Json::TryParse(SecureStore::Get(TokenKey));
    if (kept && kept->IsObject() && (*kept)["user_id"].IsString() && (*kept)["token"].IsString())
      Token =
          SocialAccessToken{(*kept)["user_id"].String(), (*kept)["token"].String(), kept->Get<int64_t>("expires", 0)};
  }

  void Stop() override;

  // Changes the token in memory and in the secure store together. Without a token the stored one
  // is written over, so that a logout also holds at the next start.
  void Keep(std::optional<SocialAccessToken> token) {
    Token = std::move(token);
    SecureStore::Set(TokenKey, Token ? Json::Object({{"user_id", Token->UserId},
                                                     {"token", Token->TokenString},
                                                     {"expires", Token->ExpirationUnixSeconds}})
                                           .ToText()
                                     : std::string());
  }

  void HideGame(bool isGameShown) const {
    if (OnHideGame) OnHideGame(isGameShown);
  }

  std::string Text(const std::string& key, std::string fallback) const {
    const auto found = Texts.find(key);
    return found == Texts.end() ? std::move(fallback) : found->second;
  }

  bool IsInitialized = false;
  int Activations = 0;
  std::function<void(bool)> OnHideGame;
  std::optional<SocialAccessToken> Token;
  std::map<std::string, std::string> Texts;
  std::map<std::string, std::string> ShareTexts;
  // Null while no such card is up. Finish clears a slot only if it still points to the finishing
  // card, as a later card may have taken it.
  Ref<SignInCard> SignIn;
  Ref<RequestCard> Request;
  Ref<ShareCard> Share;
};

SocialSdkState& State() { return Engine::Module<SocialSdkState>(); }

// The arguments are taken by value because the coroutine uses them after its wait, when the
// caller's own variables may be gone. An empty callback is allowed.
template <class Answer>
Task<> AnswerAtNextFrame(std::function<void(const Answer&)> callback, Answer answer) {
  co_await NextFrame();
  if (callback) callback(answer);
}

template <class Answer>
void AnswerLater(std::function<void(const Answer&)> callback, Answer answer) {
  AnswerAtNextFrame(std::move(callback), std::move(answer)).Forget();
}

Task<> CallAtNextFrame(std::function<void()> call) {
  co_await NextFrame();
  if (call) call();
}

// Null when the root is gone or nothing lies at the path. Callers test for that, so a template may
// lack a part.
template <class T>
Ref<T> PartOf(const Ref<SceneObject>& root, std::string_view path) {
  const Ref<SceneObject> found = root ? root->Find(path) : nullptr;
  return found ? found->GetComponent<T>() : nullptr;
}

// A card over everything, which takes every tap and Back while it is up.
class SocialCard : public virtual Object {
public:
  // Can run twice: the exchange empties _root, so the input is released and the game reported as
  // shown just once. An empty _root also tells SignInCard::Send, after its wait, that the card is
  // gone.
  void Dismantle() {
    _subscriptions.clear();
    if (_root) {
      std::exchange(_root, nullptr)->Destroy();
      Input::Capture({});
      State().HideGame(true);
    }
  }

protected:
  void Open(const char* address, const std::map<std::string, std::string>& texts) {
    _root = Assets::Load<SceneObject>(address)->Instantiate();
    _root->KeepOnSceneLoad();
    // Keys that name no label, such as "error.unreachable", are passed over, which lets the error
    // lines share the map. Labels that a card sets itself come after this and replace a text with
    // the same path.
    for (const auto& [path, text] : texts)
      if (const auto label = PartOf<TextLabel>(_root, path)) label->SetText(text);
    const Ref<SocialCard> self(this);
    Input::Capture([self] { self->OnBack(); });
    State().HideGame(false);
  }

  // The handler casts the card to its own class. That holds because each card registers handlers
  // for itself, from its own Open.
  void OnTap(std::string_view path, void (*handler)(SocialCard&)) {
    if (const auto button = PartOf<Button>(_root, path)) {
      const Ref<SocialCard> self(this);
      _subscriptions.push_back(button->OnClick.Subscribe([self, handler] { handler(*self); }));
    }
  }

  void SetLabel(std::string_view path, const std::string& text) const {
    if (const auto label = PartOf<TextLabel>(_root, path)) label->SetText(text);
  }

  virtual void OnBack() = 0;

  Ref<SceneObject> _root;
  std::vector<Subscription> _subscriptions;
};

// Logs in, or makes an account, and then asks for the grant.
class SignInCard final : public SocialCard {
public:
  void Open() {
    SocialCard::Open(SignInAddress, State().Texts);
    SetLabel("Network", SocialSdk::NETWORK_NAME);
    // The order must be that of Page, as ShowPage compares the index here with the enum's value:
    // Create is 1, the second entry. A page that was not found is null and is skipped there.
    _pages = {_root->Find("Login"), _root->Find("Create"), _root->Find("Consent")};
    for (const char* field : {"Login/Password", "Create/Password", "Create/Repeat"})
      if (const auto input = PartOf<InputField>(_root, field)) input->SetMasked(true);
    OnTap("Login/LogIn", [](SocialCard& card) { static_cast<SignInCard&>(card).LogIn(); });
    OnTap("Login/Create", [](SocialCard& card) { static_cast<SignInCard&>(card).OpenCreate(); });
    OnTap("Login/Cancel", [](SocialCard& card) { static_cast<SignInCard&>(card).Finish(Cancelled()); });
    OnTap("Create/Submit", [](SocialCard& card) { static_cast<SignInCard&>(card).CreateAccount(); });
    OnTap("Create/Back", [](SocialCard& card) { static_cast<SignInCard&>(card).ShowPage(Page::Login); });
    OnTap("Consent/Continue", [](SocialCard& card) { static_cast<SignInCard&>(card).Grant(); });
    OnTap("Consent/Cancel", [](SocialCard& card) { static_cast<SignInCard&>(card).Finish(Cancelled()); });
    // What the network refused is said until the player mends a field.
    for (const char* field :
         {"Login/Email", "Login/Password", "Create/Name", "Create/Email", "Create/Password", "Create/Repeat"})
      if (const auto input = PartOf<InputField>(_root, field)) {
        const Ref<SignInCard> self(this);
        _subscriptions.push_back(input->OnValueChanged.Subscribe([self](const std::string&) { self->ShowError({}); }));
      }
    ShowPage(Page::Login);
  }

  // Each login asked for while the card is up adds a callback, and Finish gives them all the same
  // result.
  void Wait(std::function<void(const SocialLoginResult&)> callback) { _callbacks.push_back(std::move(callback)); }

  // Also when the engine stops: nobody hears of it then.
  void Finish(const SocialLoginResult& result) {
    Dismantle();
    if (State().SignIn.Get() == this) State().SignIn = nullptr;
    // The exchange empties the list, so a second Finish answers nobody. Each callback takes a copy
    // of the result, which it needs a frame later.
    for (auto& callback : std::exchange(_callbacks, {})) AnswerLater(std::move(callback), result);
  }

private:
  enum class Page { Login, Create, Consent };

  static SocialLoginResult Cancelled() { return {.Cancelled = true}; }

  // Back on the create page returns to the login page even during a request. On the other pages it
  // cancels, but not while a request runs. The Cancel buttons have no such check, so a card can
  // close while Send waits.
  void OnBack() override {
    if (_page == Page::Create)
      ShowPage(Page::Login);
    else if (!_isBusy)
      Finish(Cancelled());
  }

  void ShowPage(Page page) {
    _page = page;
    for (size_t i = 0; i < _pages.size(); ++i)
      if (_pages[i]) _pages[i]->SetActive(static_cast<size_t>(page) == i);
    // A refusal belongs to the form it answered, so a change of page wipes it.
    ShowError({});
  }

  void ShowError(const std::string& line) const {
    for (const char* path : {"Login/Error", "Create/Error"}) SetLabel(path, line);
  }

  // What was typed on the login page goes on with the player to the new account's page, where it is not yet
  // written over; the password's repetition is theirs to type.
  void OpenCreate() {
    for (const auto& [from, to] : {std::pair{"Login/Email", "Create/Email"}, {"Login/Password", "Create/Password"}}) {
      const auto input = PartOf<InputField>(_root, to);
      if (input && input->Text().empty()) input->SetText(Field(from));
    }
    ShowPage(Page::Create);
  }

  std::string Field(std::string_view path) const {
    const auto input = PartOf<InputField>(_root, path);
    return input ? input->Text() : std::string();
  }

  void LogIn() {
    Send("accounts/login", {{"email", Field("Login/Email")}, {"password", Field("Login/Password")}}).Forget();
  }

  void CreateAccount() {
    // Checked here because just one of the two is sent, so the network could not notice the
    // difference.
    if (Field("Create/Password") != Field("Create/Repeat"))
      return ShowError(State().Text("error.passwords_differ", "The two passwords differ."));
    Send("accounts/create",
         {{"name", Field("Create/Name")}, {"email", Field("Create/Email")}, {"password", Field("Create/Password")}})
        .Forget();
  }

  // Turns the answer to a form into the next step: a readable token leads to the consent page, 401
  // and 400 keep the card open with a line to read, and other outcomes end the login with an
  // error.
  Task<> Send(std::string route, std::vector<std::pair<std::string, std::string>> form) {
    // The exchange sets the flag and tells whether it was set before, so a second tap during a
    // request does nothing.
    if (std::exchange(_isBusy, true)) co_return;
    // Closing the card drops the state's reference during the wait; this one keeps the members
    // alive until the task ends.
    const Ref<SignInCard> self(this);
    const WebResponse response = co_await PostToNetwork(std::move(route), std::move(form));
    // Cleared before the returns below, as a flag left set would block the player's next try.
    _isBusy = false;
    // The card was closed during the wait, so the answer is dropped and no page is touched.
    if (!_root) co_return;
    if (response.IsSuccess()) {
      const auto reply = Json::TryParse(response.Body);
      if (reply && reply->IsObject() && (*reply)["user_id"].IsString() && (*reply)["token"].IsString()) {
        // Held on the card and not yet in the state, so a cancel on the consent page keeps no
        // token.
        _pending = SocialAccessToken{(*reply)["user_id"].String(), (*reply)["token"].String(),
                                     reply->Get<int64_t>("expires", 0)};
        ShowPage(Page::Consent);
        co_return;
      }
      co_return Finish({.Error = "The social network's answer cannot be read."});
    }
    // The player can mend what the network refuses; a network that fails ends the login.
    if (response.Status == 401) co_return ShowError(State().Text("error.wrong_login", ErrorOf(response)));
    // For {"error": {"reason": "name_length", "message": "Too long."}} the key is
    // "error.name_length", and "Too long." is shown if the game has set no text for it.
    if (response.Status == 400) co_return ShowError(State().Text("error." + ReasonOf(response), ErrorOf(response)));
    Finish({.Error = response.Result == WebResult::ConnectionError
                         ? State().Text("error.unreachable", ErrorOf(response))
                         : ErrorOf(response)});
  }

  void Grant() {
    if (!_pending) return Finish(Cancelled());
    // Kept before the callbacks are queued, so that CurrentAccessToken already knows the new token
    // when they run.
    State().Keep(_pending);
    SocialLoginResult result;
    result.AccessToken = _pending;
    result.ResultDictionary.Set("user_id", _pending->UserId);
    // The same two are reported whatever the caller asked for, as the list of permissions does not
    // reach the card.
    result.ResultDictionary.Set("granted_permissions", Json::Array({"public_profile", "user_friends"}));
    Finish(result);
  }

  std::vector<Ref<SceneObject>> _pages;
  Page _page = Page::Login;
  bool _isBusy = false;
  std::optional<SocialAccessToken> _pending;
  std::vector<std::function<void(const SocialLoginResult&)>> _callbacks;
};

// Shows an invitation and posts it at the tap on Send. A card makes one attempt: success and
// failure both close it.
class RequestCard final : public SocialCard {
public:
  void Open(std::string message, std::function<void(const SocialAppRequestResult&)> callback) {
    _message = std::move(message);
    _callback = std::move(callback);
    SocialCard::Open(RequestAddress, State().Texts);
    SetLabel("Network", SocialSdk::NETWORK_NAME);
    SetLabel("Box/Message", _message);
    OnTap("Box/Send", [](SocialCard& card) { static_cast<RequestCard&>(card).SendRequest().Forget(); });
    OnTap("Box/Close", [](SocialCard& card) { static_cast<RequestCard&>(card).Finish({.Cancelled = true}); });
  }

  // Close can come while SendRequest waits. The caller then hears Cancelled, and when the network
  // answers, this runs again with no root, no callback and a slot that is no longer this card's,
  // so nothing more happens.
  void Finish(const SocialAppRequestResult& result) {
    Dismantle();
    if (State().Request.Get() == this) State().Request = nullptr;
    if (_callback) AnswerLater(std::exchange(_callback, {}), result);
  }

private:
  void OnBack() override {
    if (!_isBusy) Finish({.Cancelled = true});
  }

  Task<> SendRequest() {
    if (std::exchange(_isBusy, true)) co_return;
    const Ref<RequestCard> self(this);
    // Asked for at the tap and not when the card opens, as a token can run out in between.
    const auto token = SocialSdk::CurrentAccessToken();
    if (!token) co_return Finish({.Error = "Nobody is logged in."});
    const WebResponse response =
        co_await PostToNetwork("requests", {{"access_token", token->TokenString}, {"message", _message}});
    _isBusy = false;
    if (!response.IsSuccess()) co_return Finish({.Error = ErrorOf(response)});
    const auto reply = Json::TryParse(response.Body);
    // A success whose body cannot be read still counts as sent, with an empty RequestId.
    Finish({.RequestId = reply && reply->IsObject() ? reply->Get<std::string>("request") : std::string()});
  }

  std::string _message;
  std::function<void(const SocialAppRequestResult&)> _callback;
  bool _isBusy = false;
};

// Needs no network. Close and Back end it in the same way, so onClosed does not tell whether the
// text was copied.
class ShareCard final : public SocialCard {
public:
  void Open(const std::string& subject, std::string text, std::function<void()> onClosed) {
    _text = std::move(text);
    _onClosed = std::move(onClosed);
    SocialCard::Open(ShareAddress, State().ShareTexts);
    SetLabel("Box/Subject", subject);
    SetLabel("Box/Text", _text);
    OnTap("Box/Copy", [](SocialCard& card) { static_cast<ShareCard&>(card).Copy(); });
    OnTap("Box/Close", [](SocialCard& card) { static_cast<ShareCard&>(card).Finish(); });
  }

  void Finish() {
    Dismantle();
    if (State().Share.Get() == this) State().Share = nullptr;
    if (auto onClosed = std::exchange(_onClosed, {})) CallAtNextFrame(std::move(onClosed)).Forget();
  }

private:
  void OnBack() override { Finish(); }

  void Copy() {
    Platform::Desktop()->SetClipboard(_text);
    // The button's own label confirms the copy and stays changed until the card closes.
    const auto found = State().ShareTexts.find("Copied");
    SetLabel("Box/Copy/Label", found == State().ShareTexts.end() ? "Copied" : found->second);
  }

  std::string _text;
  std::function<void()> _onClosed;
};

Task<> InitLater(std::function<void()> onInitComplete) {
  // A token kept from an earlier start is asked after, as the network may have ended it meanwhile. A network that
  // cannot be reached leaves it as it is.
  if (const auto token = SocialSdk::CurrentAccessToken()) {
    // The start waits for this answer, so with a kept token IsInitialized can stay false for as
    // long as the request takes.
    const WebResponse response = co_await PostToNetwork("accounts/check", {{"access_token", token->TokenString}});
    // The player may have logged out or in again during the wait. Comparing the strings keeps a
    // refusal of the old token from discarding a newer one.
    if (!response.IsSuccess() && response.Status == 401 && State().Token &&
        State().Token->TokenString == token->TokenString)
      State().Keep(std::nullopt);
  }
  co_await NextFrame();
  // Set before the callback, which may itself ask IsInitialized.
  State().IsInitialized = true;
  if (onInitComplete) onInitComplete();
}

// Failures, a missing token among them, also run down to the one callback at the end, so the
// caller reads Error instead of waiting in vain.
Task<> AskGraph(std::string path, std::function<void(const SocialGraphResult&)> callback) {
  const auto token = SocialSdk::CurrentAccessToken();
  SocialGraphResult result;
  if (!token) {
    result.Error = "An active access token must be used to query the graph.";
  } else {
    const WebResponse response =
        co_await PostToNetwork("graph", {{"access_token", token->TokenString}, {"path", path}});
    if (!response.IsSuccess()) {
      result.Error = ErrorOf(response);
    } else if (path.ends_with("/picture?type=large")) {
      result.RawResult = response.Body;
      // An exception from the decoding would end the task before its callback, so it becomes the
      // result's error.
      try {
        result.Texture = SpriteFromImage(response.Body);
      } catch (const std::exception& error) {
        result.Error = error.what();
      }
    } else {
      result.RawResult = response.Body;
      const auto reply = Json::TryParse(response.Body);
      // JSON that is not an object, such as a list, leaves the dictionary empty without an error;
      // RawResult still holds it.
      if (reply && reply->IsObject()) result.ResultDictionary = *reply;
    }
  }
  co_await NextFrame();
  if (callback) callback(result);
}

// Uses Dismantle and not Finish, so that callbacks waiting on a card are not called. OnHideGame is
// emptied last because Dismantle still reports through it.
void SocialSdkState::Stop() {
  if (SignIn) std::exchange(SignIn, nullptr)->Dismantle();
  if (Request) std::exchange(Request, nullptr)->Dismantle();
  if (Share) std::exchange(Share, nullptr)->Dismantle();
  OnHideGame = {};
}

}  // namespace

bool SocialSdk::IsInitialized() { return State().IsInitialized; }

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
  State().OnHideGame = std::move(onHideGame);
  InitLater(std::move(onInitComplete)).Forget();
}

void SocialSdk::ActivateApp() { ++State().Activations; }

int SocialSdk::ActivationCount() { return State().Activations; }

bool SocialSdk::IsLoggedIn() { return CurrentAccessToken().has_value(); }

std::optional<SocialAccessToken> SocialSdk::CurrentAccessToken() {
  const auto& token = State().Token;
  // The end itself counts as expired: with an end of 1000 the token is given at 999 and no longer
  // at 1000. An expired token stays in the state, but callers see none.
  if (!token || token->ExpirationUnixSeconds <= NowUnixSeconds()) return std::nullopt;
  return token;
}

void SocialSdk::LogInWithReadPermissions(std::vector<std::string>,
                                         std::function<void(const SocialLoginResult&)> callback) {
  auto& state = State();
  // A card already up just takes one more callback; opening it again would load a second root over
  // the first.
  if (!state.SignIn) {
    state.SignIn = New<SignInCard>();
    state.SignIn->Wait(std::move(callback));
    state.SignIn->Open();
  } else {
    state.SignIn->Wait(std::move(callback));
  }
}

void SocialSdk::RetrieveLoginStatus(std::function<void(const SocialLoginStatusResult&)> callback) {
  const auto token = CurrentAccessToken();
  AnswerLater(std::move(callback),
              token ? SocialLoginStatusResult{.AccessToken = token} : SocialLoginStatusResult{.Failed = true});
}

void SocialSdk::Api(std::string path, std::function<void(const SocialGraphResult&)> callback) {
  AskGraph(std::move(path), std::move(callback)).Forget();
}

void SocialSdk::AppRequest(std::string message, std::function<void(const SocialAppRequestResult&)> callback) {
  auto& state = State();
  // A card has room for one message and one callback, so a second invitation is refused at once.
  // Whether somebody is logged in is checked later, at the tap on Send.
  if (state.Request) {
    AnswerLater(std::move(callback), SocialAppRequestResult{.Error = "An invitation is open already."});
    return;
  }
  state.Request = New<RequestCard>();
  state.Request->Open(std::move(message), std::move(callback));
}

// Sends nothing to the network; the token is forgotten on this device.
void SocialSdk::LogOut() { State().Keep(std::nullopt); }

// Labels take their words when a card opens, so one already up keeps the old ones. Error lines are
// looked up when they are shown.
void SocialSdk::SetCardTexts(std::map<std::string, std::string> texts) { State().Texts = std::move(texts); }

// Leaves out the share card, which ShareSheet::IsShown reports.
bool SocialSdk::IsCardShown() { return State().SignIn || State().Request; }

void ShareSheet::Share(std::string subject, std::string text, std::function<void()> onClosed) {
  auto& state = State();
  // The old card has to go first: dismantled later, it would release the input that the new one
  // captured and report the game as shown while it is covered.
  if (state.Share) state.Share->Finish();
  state.Share = New<ShareCard>();
  state.Share->Open(subject, std::move(text), std::move(onClosed));
}

bool ShareSheet::IsShown() { return State().Share != nullptr; }

void ShareSheet::SetCardTexts(std::map<std::string, std::string> texts) { State().ShareTexts = std::move(texts); }

}  // namespace Tidewell
