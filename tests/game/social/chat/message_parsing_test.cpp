/*
 * Checks both directions of chat traffic: JSON replies parsed into typed message records, and
 * outgoing messages serialised to JSON text. The parsing tests feed literal JSON to ParseMessages,
 * mostly through a helper that wraps one object in an array, and then inspect the record's fields.
 * A further test pins the ampersand and key-prefix string rules. The serialising test compares
 * whole strings, so a reordered key fails it just as a wrong value does. The tests share no state
 * and can run in any order.
 */
#include "game/social/chat/messages/message_parsing.h"

#include <gtest/gtest.h>

#include "game/social/chat/messages/chat_data.h"
#include "game/social/chat/messages/chat_messages.h"

namespace Tidewell {
namespace {

// Parses one JSON object as a one-element reply and casts the result to the expected record type.
// The size check is EXPECT because gtest's ASSERT macros return without a value and would not
// compile in a function that returns a Ref. Execution therefore continues after a failed check,
// and the empty test keeps messages[0] from being read out of range.
template <class T>
Ref<T> One(const std::string& item) {
  auto messages = MessageParsing::ParseMessages("[" + item + "]");
  EXPECT_EQ(messages.size(), 1u) << item;
  return messages.empty() ? nullptr : As<T>(messages[0]);
}

TEST(MessageParsing, ReadsEachKindIntoItsRecord) {
  const auto text = One<TextMessage>(R"({"_id":999,"user":"an:1","type":"_text","text":"hello"})");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text, "hello");
  EXPECT_TRUE(text->LocaleKey.empty());
  EXPECT_FALSE(text->LocaleParams);
  // An id of 999 stays below one full second, so the creation time is 0 and the whole value shows
  // up as milliseconds.
  EXPECT_EQ(text->CreationTime(), 0u);
  EXPECT_EQ(text->Milliseconds(), 999);
  EXPECT_EQ(text->PlayerId, "an:1");

  const auto kicked = One<TextMessage>(
      R"({"_id":5,"type":"system","text":"text://clans.chat.kicked?player=Ann","kickedPlayer":"an:2"})");
  ASSERT_TRUE(kicked);
  EXPECT_EQ(kicked->LocaleKey, "clans.chat.kicked");
  EXPECT_EQ(kicked->Target, "an:2");
  ASSERT_TRUE(kicked->LocaleParams);
  EXPECT_EQ(kicked->LocaleParams->at("player"), "Ann");
  // The key and parameters are split out of the text, but Text itself keeps the raw string, prefix
  // and query included.
  EXPECT_EQ(kicked->Text, "text://clans.chat.kicked?player=Ann");

  // The two lists name parameters with different sources: dynamic "playerName" becomes "player"
  // with the sender's id, an:3, while static "resource" copies the message field of that name.
  const auto quit = One<TextMessage>(
      R"({"_id":6,"user":"an:3","type":"system","localeKey":"text://chat.system.neighborhood.quit",)"
      R"("dynamicLocaleParams":"playerName","staticLocaleParams":"resource","resource":"consumable.wheat.name"})");
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->LocaleKey, "chat.system.neighborhood.quit");
  EXPECT_FALSE(quit->Text);
  ASSERT_TRUE(quit->LocaleParams);
  EXPECT_EQ(quit->LocaleParams->size(), 2u);
  EXPECT_EQ(quit->LocaleParams->begin()->first, "player");
  EXPECT_EQ(quit->LocaleParams->at("player"), "an:3");
  EXPECT_EQ(quit->LocaleParams->at("resource"), "consumable.wheat.name");

  const auto request = One<ConsumableRequestMessage>(R"({"_id":7,"type":"request","consumable":"wheat","amount":3,)"
                                                     R"("requestEndTime":100,"helpers":["a","b","c","d","e"]})");
  ASSERT_TRUE(request);
  // The count is capped by the requested amount: five helpers against an amount of 3 give 3,
  // though the list keeps all five.
  EXPECT_EQ(request->HelpersCount(), 3);
  EXPECT_EQ(request->Helpers.size(), 5u);
  EXPECT_TRUE(
      One<ConsumableRequestMessage>(R"({"_id":7,"type":"request","amount":3,"requestEndTime":1})")->Helpers.empty());

  const auto join = One<JoinRequestMessage>(R"({"_id":8,"type":"joinRequest","ps":"12","text":"me?","accepter":"x"})");
  ASSERT_TRUE(join);
  EXPECT_EQ(join->RealSpent, 12u);
  EXPECT_EQ(join->Accepter, "x");
  EXPECT_TRUE(join->LocaleKey.empty());
  EXPECT_FALSE(join->IsOpen());
  // Only an answer or the server's cancelling closes a request; an empty accepter is nobody's answer yet.
  for (const char* accepter : {"", R"(,"accepter":null)", R"(,"accepter":"")"})
    EXPECT_TRUE(
        One<JoinRequestMessage>(R"({"_id":8,"type":"joinRequest","ps":"0")" + std::string(accepter) + "}")->IsOpen())
        << accepter;
  // Clearing the accepter first leaves the cancelled flag as the only thing that can close the
  // request.
  join->Accepter.reset();
  join->Canceled = true;
  EXPECT_FALSE(join->IsOpen());

  const auto nick = One<NicknameChangedMessage>(
      R"({"_id":9,"type":"nicknameChange","text":"clans.chat.nick_changed?name1=A&name2=B","oldNickname":"A"})");
  ASSERT_TRUE(nick);
  EXPECT_EQ(nick->LocaleKey, "clans.chat.nick_changed");
  EXPECT_EQ(nick->OldNickname, "A");

  // The emblem flag selects this record although the type is "system", and the text is itself a
  // JSON document that gets parsed a second time.
  const auto emblem = One<EmblemUnlockMessage>(
      R"({"_id":10,"type":"system","emblem_unlock":true,"text":"{\"type\":\"icons\",\"code\":5}"})");
  ASSERT_TRUE(emblem);
  EXPECT_EQ(emblem->EmblemPartType, "icons");
  EXPECT_EQ(emblem->EmblemPartCode, 5u);
}

// Of eight entries only ids 30 and 10 survive. Dropped are a non-numeric id, a bare number, an
// entry with no id, a request without an end time, an emblem whose text is not an object, and a
// notice naming players it does not carry. One bad entry must not cost the rest of the reply.
TEST(MessageParsing, SortsByIdAndPassesOverWhatCannotBeRead) {
  const auto messages = MessageParsing::ParseMessages(
      R"([{"_id":30,"type":"_text","text":"c"},{"_id":"x"},5,{"type":"_text"},)"
      R"({"_id":31,"type":"request","amount":1},{"_id":32,"type":"system","emblem_unlock":true,"text":"[]"},)"
      R"({"_id":33,"type":"system","localeKey":"k","dynamicLocaleParams":"playerName,kickedPlayer"},)"
      R"({"_id":10,"type":"_text","text":"a"}])");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]->ServerId, 10);
  EXPECT_EQ(messages[1]->ServerId, 30);

  // An empty array is a valid reply with no messages, whereas a reply that is malformed or not an
  // array at the top level throws.
  EXPECT_TRUE(MessageParsing::ParseMessages("[]").empty());
  for (const char* reply : {"", "{}", "null", "[", "\"[]\""})
    EXPECT_THROW(MessageParsing::ParseMessages(reply), std::exception) << reply;
}

TEST(MessageParsing, PrepareTextTakesEachAmpersandWithTheCharacterBeforeIt) {
  // In "a&&b" the first ampersand takes the "a", leaving the second with nothing before it, so it
  // stays. A line break does not count as a character to take, and "é" goes whole although it is
  // two bytes in UTF-8.
  const std::pair<const char*, const char*> cases[] = {
      {"salt&pepper", "salpepper"}, {"a&&b", "&b"}, {"&start", "&start"}, {"line\n&next", "line\n&next"},
      {"über&all", "übeall"},       {"é&", ""},     {"plain", "plain"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(MessageParsing::PrepareText(text), expected) << text;
  // The prefix is removed only at the very start of the key.
  EXPECT_EQ(MessageParsing::ConvertKey("text://a.b"), "a.b");
  EXPECT_EQ(MessageParsing::ConvertKey("a.text://b"), "a.text://b");
}

TEST(ChatData, KeepsTheKeysInTheOrderTheServerReads) {
  EXPECT_EQ(ChatData::PlayerText("hi", 7).ToText(), R"({"text":"hi","type":"_text","neighborhoodID":7})");
  // Without a text of its own, the request carries a locale key and its parameter names instead; a
  // given text replaces both.
  EXPECT_EQ(ChatData::JoinRequest(7, std::nullopt).ToText(),
            R"({"type":"joinRequest","neighborhoodID":7,"ps":"0","localeKey":"chat.system.neighborhood.request_join",)"
            R"("dynamicLocaleParams":"playerName"})");
  EXPECT_EQ(ChatData::JoinRequest(7, "let me in").ToText(),
            R"({"type":"joinRequest","neighborhoodID":7,"ps":"0","text":"let me in"})");
  EXPECT_EQ(ChatData::EmblemUnlock("icons", 5, 7).ToText(),
            R"({"text":"{\"type\":\"icons\",\"code\":5}","type":"system","neighborhoodID":7,"emblem_unlock":true})");
  EXPECT_EQ(ChatData::ConsumableRequest(7, "wheat", 5, 100).ToText(),
            R"({"type":"request","neighborhoodID":7,"consumable":"wheat","amount":5,"requestEndTime":100})");
  EXPECT_EQ(
      ChatData::ResourceNotice(7, "Ann", "consumable.wheat.name", "clans.chat.collect.after", "playerName", "resource")
          .ToText(),
      R"({"type":"system","neighborhoodID":7,"player":"Ann","resource":"consumable.wheat.name",)"
      R"("localeKey":"clans.chat.collect.after","dynamicLocaleParams":"playerName","staticLocaleParams":"resource"})");
}

}  // namespace
}  // namespace Tidewell
