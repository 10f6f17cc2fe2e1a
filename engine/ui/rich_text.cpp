/*
 * Splits markup into plain text and the byte ranges its link and colour tags cover. Parse() works
 * in a fixed order: Tokenize() cuts the markup into literals and well-formed tags, Match() pairs
 * openings with closings, and a last pass copies the text and turns each pair into a span.
 * Unpaired tags are copied as written and so shift what follows, which is why pairing must be
 * finished before any offset is taken.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Engine::UI {
namespace {

enum class TokenKind { Literal, LinkOpen, LinkClose, ColorOpen, ColorClose };

// Tokens cover the markup in order without gaps or overlaps, so any unpaired tag can be restored
// from its raw range.
struct Token {
  TokenKind kind = TokenKind::Literal;
  // The markup it was read from.
  std::size_t rawBegin = 0;
  std::size_t rawEnd = 0;
  // Filled for link openings only, as the colour is for colour openings.
  std::string id;
  Color color;
  // The index of the matching opening or closing tag; none: shown as written.
  std::optional<std::size_t> partner;
  // An opening tag's span in the link or colour list.
  std::size_t span = 0;
};

// Only the text is lowered, so the prefix must be given in lower case. The position must not lie
// past the end of the text, or the unsigned subtraction would wrap around.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // tolower() is undefined for negative values other than EOF, which a plain char can yield for
    // bytes of non-ASCII text.
    const auto a = static_cast<unsigned char>(text[at + i]);
    if (std::tolower(a) != static_cast<unsigned char>(prefix[i])) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" at the start of the text: the colour and how many characters it took.
std::optional<std::pair<Color, std::size_t>> ReadHexColor(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  // Counts the whole run of digits before judging it, so seven digits are refused rather than read
  // as six and a leftover.
  std::size_t digits = 0;
  while (1 + digits < text.size() && HexDigit(text[1 + digits]) >= 0) ++digits;
  if (digits != 6 && digits != 8) return std::nullopt;
  const auto channel = [&text](std::size_t index) {
    // In #E54C5D channel 1 reads characters 3 and 4, 4C, which is 76, and 76 / 255 is about 0.298.
    return static_cast<float>(HexDigit(text[1 + 2 * index]) * 16 + HexDigit(text[2 + 2 * index])) / 255.0f;
  };
  Color color{channel(0), channel(1), channel(2), digits == 8 ? channel(3) : 1.0f};
  return std::pair{color, 1 + digits};
}

// <link="id">, <link='id'> or <link=id>, the name already read up to and with '='.
std::optional<Token> ReadLinkOpen(std::string_view markup, std::size_t at, std::size_t valueAt) {
  std::size_t idBegin = valueAt;
  std::size_t idEnd = 0;
  std::size_t rawEnd = 0;
  if (valueAt < markup.size() && (markup[valueAt] == '"' || markup[valueAt] == '\'')) {
    const char closing[] = {markup[valueAt], '>'};
    idBegin = valueAt + 1;
    // A value that opens with a quote but lacks this ending is refused, not read again as an
    // unquoted one.
    idEnd = markup.find(std::string_view(closing, 2), idBegin);
    if (idEnd == std::string_view::npos) return std::nullopt;
    // With a two-letter quoted id and the tag at 0, the id runs from 7 to 9 and the tag ends at
    // 11, past the quote and the bracket.
    rawEnd = idEnd + 2;
  } else {
    idEnd = markup.find('>', valueAt);
    if (idEnd == std::string_view::npos) return std::nullopt;
    rawEnd = idEnd + 1;
  }
  const std::string_view id = markup.substr(idBegin, idEnd - idBegin);
  // No address holds '<' unescaped; a tag that seems to is another tag's start.
  if (id.empty() || id.find('<') != std::string_view::npos) return std::nullopt;
  Token token;
  token.kind = TokenKind::LinkOpen;
  token.rawBegin = at;
  token.rawEnd = rawEnd;
  token.id = std::string(id);
  return token;
}

// <color=#RRGGBB> or <color="#RRGGBB">, the name already read up to and with '='.
std::optional<Token> ReadColorOpen(std::string_view markup, std::size_t at, std::size_t valueAt) {
  std::size_t pos = valueAt;
  // Only the double quote counts here, whereas links take the single quote too.
  const bool quoted = pos < markup.size() && markup[pos] == '"';
  if (quoted) ++pos;
  // The position is at most the markup's size, because a matched prefix or quote stands right
  // before it, so substr() cannot throw.
  const auto color = ReadHexColor(markup.substr(pos));
  if (!color) return std::nullopt;
  pos += color->second;
  if (quoted) {
    if (pos >= markup.size() || markup[pos] != '"') return std::nullopt;
    ++pos;
  }
  // Nothing may stand between the value and the bracket; a single space there makes the tag plain
  // text.
  if (pos >= markup.size() || markup[pos] != '>') return std::nullopt;
  Token token;
  token.kind = TokenKind::ColorOpen;
  token.rawBegin = at;
  token.rawEnd = pos + 1;
  token.color = color->first;
  return token;
}

// The tag starting at the '<' there, or none when it is not one of ours or is malformed.
std::optional<Token> ReadTag(std::string_view markup, std::size_t at) {
  const auto closing = [at](TokenKind kind, std::size_t length) {
    Token token;
    token.kind = kind;
    token.rawBegin = at;
    token.rawEnd = at + length;
    return token;
  };
  constexpr std::string_view kLinkClose = "</link>";
  constexpr std::string_view kColorClose = "</color>";
  constexpr std::string_view kLinkOpen = "<link=";
  constexpr std::string_view kColorOpen = "<color=";
  // The closing names include their bracket, so a closing tag with a space before it is not
  // recognised.
  if (StartsWithNoCase(markup, at, kLinkClose)) return closing(TokenKind::LinkClose, kLinkClose.size());
  if (StartsWithNoCase(markup, at, kColorClose)) return closing(TokenKind::ColorClose, kColorClose.size());
  if (StartsWithNoCase(markup, at, kLinkOpen)) return ReadLinkOpen(markup, at, at + kLinkOpen.size());
  if (StartsWithNoCase(markup, at, kColorOpen)) return ReadColorOpen(markup, at, at + kColorOpen.size());
  return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view markup) {
  std::vector<Token> tokens;
  std::size_t literalBegin = 0;
  const auto flush = [&](std::size_t end) {
    // Two tags side by side leave an empty stretch between them, which gets no token.
    if (end > literalBegin) {
      Token literal;
      literal.rawBegin = literalBegin;
      literal.rawEnd = end;
      tokens.push_back(std::move(literal));
    }
  };
  for (std::size_t i = markup.find('<'); i != std::string_view::npos; i = markup.find('<', i)) {
    std::optional<Token> tag = ReadTag(markup, i);
    if (!tag) {
      // The '<' stays part of the current literal. Moving on by just one character means a real
      // tag starting right after it is still found.
      ++i;
      continue;
    }
    // Must run before literalBegin moves, since it emits the text between the previous tag and
    // this one.
    flush(i);
    i = tag->rawEnd;
    literalBegin = i;
    tokens.push_back(std::move(*tag));
  }
  flush(markup.size());
  return tokens;
}

// Pairs each closing tag with the latest unpaired opening tag of its kind.
void Match(std::vector<Token>& tokens) {
  // Indices of openings still waiting, one stack per kind. Links and colours pair independently,
  // so a link may close before a colour opened inside it and both still count.
  std::vector<std::size_t> openLinks;
  std::vector<std::size_t> openColors;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const TokenKind kind = tokens[i].kind;
    if (kind == TokenKind::LinkOpen) openLinks.push_back(i);
    if (kind == TokenKind::ColorOpen) openColors.push_back(i);
    if (kind != TokenKind::LinkClose && kind != TokenKind::ColorClose) continue;
    std::vector<std::size_t>& open = kind == TokenKind::LinkClose ? openLinks : openColors;
    // The closing tag keeps no partner, which makes Parse() copy it as text.
    if (open.empty()) continue;
    tokens[i].partner = open.back();
    tokens[open.back()].partner = i;
    open.pop_back();
  }
}

template <class Span>
std::optional<std::size_t> Innermost(const std::vector<Span>& spans, std::size_t offset) {
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    // An empty span, whose begin equals its end, holds no offset and is never found.
    if (offset < spans[i].begin || offset >= spans[i].end) continue;
    // Nested spans open later; of two opened at one place the later is inside.
    if (!found || spans[i].begin >= spans[*found].begin) found = i;
  }
  return found;
}

}  // namespace

RichText RichText::Parse(std::string_view markup) {
  RichText rich;
  // Without a '<' there can be no tag, so the text is taken whole and the token steps are skipped.
  if (markup.find('<') == std::string_view::npos) {
    rich.plainText_ = std::string(markup);
    return rich;
  }
  std::vector<Token> tokens = Tokenize(markup);
  Match(tokens);
  std::string& plain = rich.plainText_;
  // Tags are only ever removed, so the plain text cannot outgrow the markup.
  plain.reserve(markup.size());
  for (Token& token : tokens) {
    if (token.kind == TokenKind::Literal || !token.partner) {
      plain.append(markup.substr(token.rawBegin, token.rawEnd - token.rawBegin));
      continue;
    }
    rich.hasTags_ = true;
    switch (token.kind) {
      case TokenKind::LinkOpen:
        token.span = rich.links_.size();
        // The end is provisional until the closing tag is reached. If "Go " came before and the
        // link holds "now", begin is 3 here and the closing tag later sets the end to 6.
        rich.links_.push_back({std::move(token.id), plain.size(), plain.size()});
        break;
      case TokenKind::ColorOpen:
        token.span = rich.colors_.size();
        rich.colors_.push_back({token.color, plain.size(), plain.size()});
        break;
      case TokenKind::LinkClose:
        // The opening tag came earlier in the list, so its span index is already set, and Match()
        // only pairs tags of one kind.
        rich.links_[tokens[*token.partner].span].end = plain.size();
        break;
      case TokenKind::ColorClose:
        rich.colors_[tokens[*token.partner].span].end = plain.size();
        break;
      case TokenKind::Literal:
        break;
    }
  }
  return rich;
}

std::optional<std::size_t> RichText::LinkIndexAt(std::size_t offset) const { return Innermost(links_, offset); }

// An offset at or past the end of the text lies in no span and gives none, as does text outside
// all colours.
std::optional<Color> RichText::ColorAt(std::size_t offset) const {
  const std::optional<std::size_t> index = Innermost(colors_, offset);
  if (!index) return std::nullopt;
  return colors_[*index].color;
}

}  // namespace Engine::UI
