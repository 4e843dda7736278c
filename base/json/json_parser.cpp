#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

// Builds a document from the parser's events, whose names Boost.JSON dictates. The members and items of the open
// containers wait on two stacks, and a container is made when it closes, when its size is known: its memory is taken
// once, and the stacks keep theirs from one container to the next. Given the keys to keep, it builds of the root's
// members only those, and of a root list no item: what it leaves out is read, and dropped as it comes.
class JsonBuilder {
public:
  using Code = boost::json::error_code;
  using Piece = boost::json::string_view;

  static constexpr size_t max_object_size = SIZE_MAX;
  static constexpr size_t max_array_size = SIZE_MAX;
  static constexpr size_t max_key_size = SIZE_MAX;
  static constexpr size_t max_string_size = SIZE_MAX;

  Json TakeResult() { return std::move(_result); }
  void KeepOnly(std::span<const std::string_view> keys) {
    _keptKeys = keys;
    _filters = true;
  }

  bool on_document_begin(Code&) { return true; }
  bool on_document_end(Code&) { return true; }
  bool on_array_begin(Code&) { return Open(false); }
  bool on_array_end(size_t count, Code&) {
    if (_skippedOpen > 0) return --_skippedOpen, true;
    // A filtered root holds what is left on the stack.
    if (_filters && _openIsObject.size() == 1) count = _items.size();
    const auto first = _items.end() - static_cast<ptrdiff_t>(count);
    Json array = Json::FromItems({first, _items.end()});
    _items.erase(first, _items.end());
    return Close(std::move(array));
  }
  bool on_object_begin(Code&) { return Open(true); }
  bool on_object_end(size_t count, Code&) {
    if (_skippedOpen > 0) return --_skippedOpen, true;
    if (_filters && _openIsObject.size() == 1) count = _members.size();
    const auto first = _members.end() - static_cast<ptrdiff_t>(count);
    Json object = Json::FromMembers({first, _members.end()});
    _members.erase(first, _members.end());
    return Close(std::move(object));
  }
  bool on_key_part(Piece piece, size_t, Code&) { return Collect(piece); }
  bool on_string_part(Piece piece, size_t, Code&) { return Collect(piece); }
  bool on_number_part(Piece piece, Code&) { return Collect(piece); }
  bool on_string(Piece piece, size_t, Code&) {
    if (Skips()) return _text.clear(), true;
    return Put(TakeText(piece));
  }
  bool on_uint64(uint64_t, Piece piece, Code& code) { return on_double(0, piece, code); }
  bool on_bool(bool value, Code&) { return Put(value); }
  bool on_null(Code&) { return Put(nullptr); }
  bool on_comment_part(Piece, Code&) { return true; }
  bool on_comment(Piece, Code&) { return true; }

  bool on_key(Piece piece, size_t, Code&) {
    if (_skippedOpen > 0) return _text.clear(), true;
    if (_filters && _openIsObject.size() == 1) {
      std::string key = TakeText(piece);
      _skipsMember = std::ranges::find(_keptKeys, key) == _keptKeys.end();
      if (!_skipsMember) _members.push_back({std::move(key), {}});
      return true;
    }
    _members.push_back({TakeText(piece), {}});
    return true;
  }

  bool on_int64(int64_t value, Piece, Code&) {
    _text.clear();
    return Put(value);
  }

  // Read from the text, as the parser's own value is inexact for long decimals.
  bool on_double(double, Piece piece, Code& code) {
    Collect(piece);
    const auto number = ParseDouble(_text);
    _text.clear();
    if (!number) code = boost::json::error::exponent_overflow;
    return number && (Skips() || Put(*number));
  }

private:
  bool Collect(Piece piece) {
    _text.append(piece.data(), piece.size());
    return true;
  }

  // The text of a key or a string, from the pieces collected before its last one.
  std::string TakeText(Piece lastPiece) {
    if (_text.empty()) return {lastPiece.data(), lastPiece.size()};
    Collect(lastPiece);
    std::string text = _text;
    _text.clear();
    return text;
  }

  bool Open(bool isObject) {
    if (Skips())
      ++_skippedOpen;
    else
      _openIsObject.push_back(isObject);
    return true;
  }

  // Whether the value that begins now is left out: it lies in one that is, or is a member or item of a filtered root
  // that is not kept.
  bool Skips() const {
    return _skippedOpen > 0 || (_filters && _openIsObject.size() == 1 && (!_openIsObject.back() || _skipsMember));
  }

  bool Close(Json container) {
    _openIsObject.pop_back();
    return Put(std::move(container));
  }

  // A value goes to the member whose key came last, into the open list, or is the document.
  bool Put(Json value) {
    if (Skips()) return true;
    if (_openIsObject.empty())
      _result = std::move(value);
    else if (_openIsObject.back())
      _members.back().Value = std::move(value);
    else
      _items.push_back(std::move(value));
    return true;
  }

  std::vector<bool> _openIsObject;
  std::vector<JsonMember> _members;
  std::vector<Json> _items;
  std::string _text;
  Json _result;
  std::span<const std::string_view> _keptKeys;
  bool _filters = false;
  bool _skipsMember = false;
  size_t _skippedOpen = 0;  // The containers open inside a value that is left out.
};

std::optional<Json> ParseDocument(std::string_view text, Json::Syntax syntax, std::string& problem,
                                  std::optional<std::span<const std::string_view>> keptKeys = std::nullopt) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  boost::json::parse_options options;
  options.max_depth = Json::MaxDepth;
  options.allow_comments = options.allow_trailing_commas = syntax == Json::Syntax::WithComments;

  boost::json::basic_parser<JsonBuilder> parser(options);
  if (keptKeys) parser.handler().KeepOnly(*keptKeys);
  boost::json::error_code code;
  const size_t length = parser.write_some(false, text.data(), text.size(), code);
  if (!code && length == text.size()) return parser.handler().TakeResult();

  problem = Format("malformed JSON in line {}: {}", std::ranges::count(text.substr(0, length), '\n') + 1,
                   code ? code.message() : "text after the end");
  return std::nullopt;
}

}  // namespace

Json Json::Parse(std::string_view text, Syntax syntax) {
  std::string problem;
  auto document = ParseDocument(text, syntax, problem);
  if (!document) throw FormatError(problem);
  return std::move(*document);
}

std::optional<Json> Json::TryParse(std::string_view text, Syntax syntax) {
  std::string problem;
  return ParseDocument(text, syntax, problem);
}

std::optional<Json> Json::TryParseMembers(std::string_view text, std::initializer_list<std::string_view> keys) {
  std::string problem;
  return ParseDocument(text, Syntax::Strict, problem, std::span(keys.begin(), keys.size()));
}

}  // namespace Tidewell
