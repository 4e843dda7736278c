/*
 * Runs a small social network over a database: accounts with hashed passwords, access tokens,
 * friendships and invitations, plus letter pictures drawn as PNG images. Handle picks the call by
 * name. Creating an account and logging in both end in IssueToken; the check, graph and invitation
 * calls start from TokenOwner, which turns a token back into an account id. Everything is kept in
 * the database except the switch for bot friendships, and the constructor makes the tables that
 * the queries need. Field errors travel as exceptions to Handle, while graph errors are returned
 * as ordinary replies.
 */
#include "server/services/social_server.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <array>

#include "base/bytes/digest.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "server/state/bot_farms.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

// Names, passwords and messages are measured in decoded characters, bodies and e-mails in bytes.
constexpr size_t MaxBody = 64 << 10;
constexpr size_t MaxNameLength = 32;
constexpr size_t MaxEmailLength = 254;
constexpr size_t MinPasswordLength = 8;
constexpr size_t MaxPasswordLength = 128;
constexpr size_t MaxMessageLength = 1000;
// The count is not stored with the account, so changing it makes every password hashed before the
// change fail at login.
constexpr int HashRounds = 60'000;
constexpr const char* WrongLogin = "The e-mail or the password is wrong.";

// What the player typed on the sign-in card and can mend: the answer names the rule (`reason`), which the card words
// in the player's language, beside the network's own English.
class FieldRefused final : public RequestRefused {
public:
  FieldRefused(std::string reason, const std::string& message)
      : RequestRefused(400, message), Reason(std::move(reason)) {}

  std::string Reason;
};

[[noreturn]] void RefuseField(std::string reason, const std::string& message) {
  throw FieldRefused(std::move(reason), message);
}

// The graph's own answer to a token that is unknown or has ended.
ServerReply GraphError(const std::string& message, int code) {
  // Returned, not thrown, so it bypasses the handling of refusals. Code 190 goes with a refused
  // token, 100 with an unknown account.
  return {.Status = 400,
          .Body = Json::Object(
                      {{"error", Json::Object({{"message", message}, {"type", "OAuthException"}, {"code", code}})}})
                      .ToText()};
}

// Each byte gives two digits, high half first: 0xAF becomes "af", and 32 bytes make 64 characters.
// A failing generator throws, so no id, salt or token is ever made from the zero-filled buffer.
std::string RandomHex(size_t bytes) {
  std::string raw(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
    throw Error("No random bytes to be had");
  static constexpr std::string_view digits = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : raw) hex += {digits[byte >> 4], digits[byte & 15]};
  return hex;
}

// Stretches the password with PBKDF2 into 32 bytes, then stores the SHA-256 of those as hex. The
// salt goes in as its text, not as the bytes its hex digits stand for. Create and Login must both
// come through here, or their hashes would not match.
std::string PasswordHash(const std::string& password, const std::string& salt) {
  std::array<unsigned char, 32> hash{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), HashRounds,
                        EVP_sha256(), hash.size(), hash.data()) != 1)
    throw Error("The password could not be hashed");
  return Sha256Hex(std::string_view(reinterpret_cast<const char*>(hash.data()), hash.size()));
}

// Compares without stopping at the first difference.
bool SameText(std::string_view first, std::string_view second) {
  // Only a difference in length ends the comparison early; Login passes two hex digests, which
  // have the same length.
  if (first.size() != second.size()) return false;
  unsigned char difference = 0;
  // The OR keeps every differing bit, so a mismatch at any position leaves the result non-zero.
  for (size_t i = 0; i < first.size(); ++i) difference |= first[i] ^ second[i];
  return difference == 0;
}

// Decodes and encodes again: bytes that do not survive the round trip unchanged are refused. An
// empty value passes, so callers check for emptiness themselves.
std::string Utf8Field(const ServerCall& request, const std::string& field) {
  const std::string& value = request.Optional(field);
  if (EncodeUtf8(DecodeUtf8(value)) != value) Malformed(field + " is not UTF-8 text");
  return value;
}

std::string CheckedName(const ServerCall& request) {
  std::string name = Trim(Utf8Field(request, "name"));
  // Counted after trimming and decoding, so spaces alone count as no name and "é" counts as one
  // character, not two bytes.
  const size_t length = DecodeUtf8(name).size();
  if (length == 0 || length > MaxNameLength) RefuseField("name_length", "The name must have 1 to 32 characters.");
  return name;
}

// Trimming and lower-casing here gives one spelling per address, which the UNIQUE column and the
// lookups by e-mail rely on. The test is deliberately loose: "a@b" passes, while "@b", "a@" and
// "ab" are refused.
std::string CheckedEmail(const ServerCall& request) {
  std::string email = ToLower(Trim(Utf8Field(request, "email")));
  const size_t at = email.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == email.size() || email.size() > MaxEmailLength)
    RefuseField("not_email", "That is not an e-mail address.");
  return email;
}

// Unlike the name and the e-mail, the password is not trimmed: spaces at its ends are part of it.
// Login applies the same length rule, so a password that is too short is answered there with the
// field's reason, not with the wrong-login text.
std::string CheckedPassword(const ServerCall& request) {
  const std::string password = Utf8Field(request, "password");
  const size_t length = DecodeUtf8(password).size();
  if (length < MinPasswordLength || length > MaxPasswordLength)
    RefuseField("password_length", "The password must have 8 to 128 characters.");
  return password;
}

std::string NewAccountId() {
  // Decimal ids that fit in signed 64 bits and never look like a bot's.
  const std::string hex = RandomHex(8);
  // Eight random bytes are sixteen hex digits, which just fill 64 bits, so the conversion cannot
  // overflow.
  const uint64_t value = std::stoull(hex, nullptr, 16);
  // The sum lies between 1,000,000,000,000,000 and 8,000,999,999,999,999,999, that is 16 to 19
  // digits. This keeps it below the signed 64-bit limit of about 9.22 quintillion and within the
  // length that IsAccountId accepts.
  return std::to_string(1'000'000'000'000'000ull + value % 8'000'000'000'000'000'000ull);
}

bool IsAccountId(std::string_view text) {
  // The largest signed 64-bit number has 19 digits. Some 19-digit numbers are larger still, so the
  // parse at the end has the last word.
  if (text.empty() || text.size() > 19) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return ParseInteger(text).has_value();
}

// A letter of five by seven dots, a row to a number.
std::array<uint8_t, 7> Glyph(char letter) {
  // Bit 4 is the leftmost dot and bit 0 the rightmost: 14 is 01110, the top of the A, and 17 is
  // 10001, its two legs.
  static constexpr uint8_t Letters[26][7] = {
      {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
      {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
      {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
      {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
      {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
      {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
      {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
      {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
      {17, 17, 17, 10, 4, 4, 4},    {31, 1, 2, 4, 8, 16, 31}};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'Z') {
    std::array<uint8_t, 7> rows{};
    std::ranges::copy_n(Letters[letter - 'A'], 7, rows.begin());
    return rows;
  }
  // Anything but an ASCII letter, including the first byte of an accented one, is drawn as a
  // question mark.
  return {14, 17, 1, 2, 4, 0, 4};
}

// Writes a PNG chunk: length, type, data, checksum, with both numbers big-endian. The length
// counts the data alone, whereas the checksum covers type and data; a decoder rejects the chunk if
// these are mixed up.
void AppendChunk(std::string& png, std::string_view type, std::string_view data) {
  const auto big = [&](uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((value >> shift) & 0xff);
  };
  big(static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type) + std::string(data);
  png += typed;
  big(Crc32(typed));
}

}  // namespace

// Runs at every start, so each statement must leave existing data alone. A bot whose id is already
// there keeps its row, which means that a changed bot name does not reach an existing database.
SocialServer::SocialServer(Database& database) : _database(database) {
  _database.Run(
      "CREATE TABLE IF NOT EXISTS social_accounts (id TEXT PRIMARY KEY, name TEXT, email TEXT UNIQUE, salt TEXT, "
      "hash TEXT)");
  _database.Run("CREATE TABLE IF NOT EXISTS social_tokens (digest TEXT PRIMARY KEY, user TEXT, ends INTEGER)");
  _database.Run("CREATE TABLE IF NOT EXISTS social_friends (user TEXT, friend TEXT, PRIMARY KEY (user, friend))");
  _database.Run("CREATE TABLE IF NOT EXISTS social_requests (user TEXT, message TEXT, sent INTEGER)");
  // The bots have no e-mail and no password: nobody logs in as them.
  for (const BotFarms::Bot& bot : BotFarms::Bots())
    _database.Run("INSERT OR IGNORE INTO social_accounts (id, name) VALUES (?, ?)", {bot.Id, bot.Name});
}

ServerReply SocialServer::Handle(std::string_view call, const ServerCall& request, DateTime now) {
  if (request.Body().size() > MaxBody) Malformed("The request is too large.");
  // Only these two calls check fields that the sign-in card shows, so only they turn a refusal
  // into a body with a reason. Other refusals, a wrong login among them, pass through to the
  // caller.
  try {
    if (call == "accounts/create") return Create(request, now);
    if (call == "accounts/login") return Login(request, now);
  } catch (const FieldRefused& refusal) {
    return {.Status = refusal.Status,
            .Body = Json::Object({{"status", "error"},
                                  {"error", Json::Object({{"message", refusal.what()}, {"reason", refusal.Reason}})}})
                        .ToText()};
  }
  if (call == "accounts/check") {
    const std::string owner = TokenOwner(request.Optional("access_token"), now);
    if (owner.empty()) throw RequestRefused(401, "The access token is invalid or has expired.");
    return {.Body = Json::Object({{"user_id", owner}}).ToText()};
  }
  if (call == "graph") return Graph(request, now);
  if (call == "requests") return AppRequest(request, now);
  throw RequestRefused(404, "there is no such call");
}

// All three fields are checked before the database is touched, and the first one that fails
// decides the answer. A new account is logged in at once: the reply carries a token, just as
// Login's does.
ServerReply SocialServer::Create(const ServerCall& request, DateTime now) {
  const std::string name = CheckedName(request);
  const std::string email = CheckedEmail(request);
  const std::string password = CheckedPassword(request);
  if (!_database.Run("SELECT id FROM social_accounts WHERE email = ?", {email}).empty())
    RefuseField("email_taken", "An account with that e-mail exists already.");

  const std::string id = NewAccountId();
  const std::string salt = RandomHex(16);
  _database.Run("INSERT INTO social_accounts (id, name, email, salt, hash) VALUES (?, ?, ?, ?, ?)",
                {id, name, email, salt, PasswordHash(password, salt)});
  if (_botsBefriendNewAccounts)
    for (const BotFarms::Bot& bot : BotFarms::Bots()) MakeFriends(id, bot.Id);
  return IssueToken(id, now);
}

ServerReply SocialServer::Login(const ServerCall& request, DateTime now) {
  const std::string email = CheckedEmail(request);
  const std::string password = CheckedPassword(request);
  const auto rows = _database.Run("SELECT id, salt, hash FROM social_accounts WHERE email = ?", {email});
  // An unknown e-mail costs the same hash as a known one, and gets the same answer as a wrong password.
  const std::string salt = rows.empty() ? std::string("no-such-account") : rows[0][1];
  const std::string hash = PasswordHash(password, salt);
  // The test for no rows must come first, since the comparison reads the first row. Bots cannot be
  // found here, as their e-mail is NULL.
  if (rows.empty() || !SameText(hash, rows[0][2])) throw RequestRefused(401, WrongLogin);
  return IssueToken(rows[0][0], now);
}

// The reply is the only place where the token itself appears; the table gets its digest. Older
// tokens of the account stay valid, so several devices can be logged in at once.
ServerReply SocialServer::IssueToken(const std::string& userId, DateTime now) {
  const std::string token = RandomHex(32);
  const int64_t ends = (now + Days(TokenDays)).UnixSeconds();
  // Clears the ended tokens of all accounts, so the table does not keep them forever. The bound
  // matches TokenOwner's: a token whose end equals the present second has ended.
  _database.Run("DELETE FROM social_tokens WHERE ends <= ?", {std::to_string(now.UnixSeconds())});
  _database.Run("INSERT INTO social_tokens (digest, user, ends) VALUES (?, ?, ?)",
                {Sha256Hex(token), userId, std::to_string(ends)});
  return {.Body = Json::Object({{"user_id", userId}, {"token", token}, {"expires", ends}}).ToText()};
}

std::string SocialServer::TokenOwner(const std::string& token, DateTime now) const {
  // Issued tokens have 64 characters, so a longer text than this is turned away before any hashing
  // or query.
  if (token.empty() || token.size() > 256) return {};
  const auto rows = _database.Run("SELECT user, ends FROM social_tokens WHERE digest = ?", {Sha256Hex(token)});
  // An end that cannot be read counts as 0 and therefore as long past.
  if (rows.empty() || ParseInteger(rows[0][1]).value_or(0) <= now.UnixSeconds()) return {};
  return rows[0][0];
}

// The token is judged before the path, so a caller without a valid one learns nothing about which
// accounts exist.
ServerReply SocialServer::Graph(const ServerCall& request, DateTime now) {
  const std::string& path = request.Optional("path");
  const std::string owner = TokenOwner(request.Optional("access_token"), now);
  if (owner.empty()) return GraphError("The access token is invalid or has expired.", 190);

  if (path == "me/friends?fields=id") {
    Json data = Json::Array();
    // The rowid order lists friends in the order in which they were added.
    for (const auto& row : _database.Run("SELECT friend FROM social_friends WHERE user = ? ORDER BY rowid", {owner}))
      data.Add(Json::Object({{"id", row[0]}}));
    return {.Body = Json::Object({{"data", std::move(data)}}).ToText()};
  }

  // Cuts at the first "?" or "/" and leaves that character in the rest: "123/picture?type=large"
  // gives "123" and "/picture?type=large". Only the two exact endings below are served.
  const size_t split = path.find_first_of("?/");
  const std::string id = path.substr(0, split);
  const std::string rest = split == std::string::npos ? std::string() : path.substr(split);
  if (!IsAccountId(id) || (rest != "?fields=first_name" && rest != "/picture?type=large"))
    Malformed("The graph has no such path.");
  const auto rows = _database.Run("SELECT name FROM social_accounts WHERE id = ?", {id});
  if (rows.empty()) return GraphError("There is no such account.", 100);
  if (rest == "?fields=first_name") return {.Body = Json::Object({{"first_name", rows[0][0]}, {"id", id}}).ToText()};
  return {.Body = PictureOf(rows[0][0]), .ContentType = "image/png"};
}

ServerReply SocialServer::AppRequest(const ServerCall& request, DateTime now) {
  const std::string owner = TokenOwner(request.Optional("access_token"), now);
  if (owner.empty()) return GraphError("The access token is invalid or has expired.", 190);
  const std::string message = Utf8Field(request, "message");
  if (message.empty() || DecodeUtf8(message).size() > MaxMessageLength)
    Malformed("The invitation has no fitting text.");
  _database.Run("INSERT INTO social_requests (user, message, sent) VALUES (?, ?, ?)",
                {owner, message, std::to_string(now.UnixSeconds())});
  // The answered number is the clock in milliseconds. It is not stored with the invitation, whose
  // own time is in seconds, so it cannot be used to find the row.
  return {.Body = Json::Object({{"request", Format("{}", now.UnixMilliseconds())}}).ToText()};
}

// Friendship is kept as two rows, one each way, because Graph looks only at the user column.
// Repeating a pair changes nothing, and nobody becomes their own friend.
void SocialServer::MakeFriends(const std::string& first, const std::string& second) {
  if (first == second) return;
  _database.Run("INSERT OR IGNORE INTO social_friends (user, friend) VALUES (?, ?)", {first, second});
  _database.Run("INSERT OR IGNORE INTO social_friends (user, friend) VALUES (?, ?)", {second, first});
}

// The rows stay, with an end that TokenOwner takes as past, until the next IssueToken deletes
// them.
void SocialServer::ExpireTokens(const std::string& userId) {
  if (userId.empty())
    _database.Run("UPDATE social_tokens SET ends = 0");
  else
    _database.Run("UPDATE social_tokens SET ends = 0 WHERE user = ?", {userId});
}

std::string SocialServer::FindByEmail(const std::string& email) const {
  // Lower-cased like the stored addresses, but not trimmed: spaces around the e-mail make the
  // search fail.
  const auto rows = _database.Run("SELECT id FROM social_accounts WHERE email = ?", {ToLower(email)});
  return rows.empty() ? std::string() : rows[0][0];
}

int SocialServer::RequestCount(const std::string& userId) const {
  return static_cast<int>(_database.Run("SELECT user FROM social_requests WHERE user = ?", {userId}).size());
}

std::string SocialServer::PictureOf(std::string_view name) {
  constexpr int Side = 96;
  constexpr int Dot = 8;
  static constexpr uint8_t Colours[][3] = {{108, 201, 63}, {63, 177, 227}, {255, 181, 46},
                                           {236, 91, 79},  {148, 116, 74}, {155, 109, 214}};
  const std::string trimmed = Trim(name);
  const char letter = trimmed.empty() ? '?' : trimmed.front();
  // The checksum of the name picks the colour, so the same name gets the same picture every time.
  const uint8_t* colour = Colours[Crc32(name) % std::size(Colours)];
  const std::array<uint8_t, 7> glyph = Glyph(letter);

  std::string raw;
  raw.reserve((Side * 3 + 1) * Side);
  // The letter is 40 by 56 pixels, which leaves margins of 28 at the left and 20 at the top.
  const int left = (Side - 5 * Dot) / 2;
  const int top = (Side - 7 * Dot) / 2;
  for (int y = 0; y < Side; ++y) {
    // Each PNG row starts with its filter type; 0 means that the pixels follow unfiltered.
    raw += '\0';
    for (int x = 0; x < Side; ++x) {
      const int column = (x - left) / Dot;
      const int row = (y - top) / Dot;
      // The tests against left and top are needed because integer division rounds towards zero: x
      // = 27 would give column 0 as well. The bounds also come before the glyph is read, which
      // keeps its index within the seven rows.
      const bool isInk = x >= left && y >= top && column < 5 && row < 7 && ((glyph[row] >> (4 - column)) & 1);
      for (int channel = 0; channel < 3; ++channel) raw += static_cast<char>(isInk ? 255 : colour[channel]);
    }
  }
  // Starts as the largest size that the packed data can need; compress2 replaces it with the real
  // size, to which the buffer is then cut.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            raw.size(), Z_BEST_COMPRESSION);
  packed.resize(packedSize);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  for (const uint32_t value : {uint32_t{Side}, uint32_t{Side}})
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>((value >> shift) & 0xff);
  header += std::string{8, 2, 0, 0, 0};  // Eight bits a channel, RGB.
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  return png;
}

}  // namespace Tidewell
