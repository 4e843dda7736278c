#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <utility>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

// Builds a document from the parser's events, whose names Boost.JSON dictates.
class JsonBuilder {
public:
  using Code = boost::json::error_code;
  using Piece = boost::json::string_view;

  static constexpr size_t max_object_size = SIZE_MAX;
  static constexpr size_t max_array_size = SIZE_MAX;
  static constexpr size_t max_key_size = SIZE_MAX;
  static constexpr size_t max_string_size = SIZE_MAX;

  Json TakeResult() { return std::move(_result); }

  bool on_document_begin(Code&) { return true; }
  bool on_document_end(Code&) { return true; }
  bool on_array_begin(Code&) { return Open(Json::Array()); }
  bool on_array_end(size_t, Code&) { return Close(); }
  bool on_object_begin(Code&) { return Open(Json::Object()); }
  bool on_object_end(size_t, Code&) { return Close(); }
  bool on_key_part(Piece piece, size_t, Code&) { return Collect(piece); }
  bool on_string_part(Piece piece, size_t, Code&) { return Collect(piece); }
  bool on_number_part(Piece piece, Code&) { return Collect(piece); }
  bool on_string(Piece piece, size_t, Code&) { return Put(TakeText(piece)); }
  bool on_uint64(uint64_t, Piece piece, Code& code) { return on_double(0, piece, code); }
  bool on_bool(bool value, Code&) { return Put(value); }
  bool on_null(Code&) { return Put(nullptr); }
  bool on_comment_part(Piece, Code&) { return true; }
  bool on_comment(Piece, Code&) { return true; }

  bool on_key(Piece piece, size_t, Code&) {
    _open.back().Key = TakeText(piece);
    return true;
  }

  bool on_int64(int64_t value, Piece, Code&) {
    _text.clear();
    return Put(value);
  }

  // Read from the text, as the parser's own value is inexact for long decimals.
  bool on_double(double, Piece piece, Code& code) {
    const auto number = ParseDouble(TakeText(piece));
    if (!number) code = boost::json::error::exponent_overflow;
    return number && Put(*number);
  }

private:
  struct Container {
    Json Value;
    std::string Key;
  };

  bool Collect(Piece piece) {
    _text.append(piece.data(), piece.size());
    return true;
  }

  std::string TakeText(Piece lastPiece) {
    Collect(lastPiece);
    return std::exchange(_text, {});
  }

  bool Open(Json container) {
    _open.push_back({std::move(container), {}});
    return true;
  }

  bool Close() {
    Json container = std::move(_open.back().Value);
    _open.pop_back();
    return Put(std::move(container));
  }

  bool Put(Json value) {
    if (_open.empty())
      _result = std::move(value);
    else if (_open.back().Value.IsArray())
      _open.back().Value.Add(std::move(value));
    else
      _open.back().Value.Set(_open.back().Key, std::move(value));
    return true;
  }

  std::vector<Container> _open;
  std::string _text;
  Json _result;
};

std::optional<Json> ParseDocument(std::string_view text, Json::Syntax syntax, std::string& problem) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  boost::json::parse_options options;
  options.max_depth = Json::MaxDepth;
  options.allow_comments = options.allow_trailing_commas = syntax == Json::Syntax::WithComments;

  boost::json::basic_parser<JsonBuilder> parser(options);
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

}  // namespace Tidewell
