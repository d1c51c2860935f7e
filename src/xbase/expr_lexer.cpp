// Tokens of xBase expressions: names, "x" 'x' [x] strings, numbers, .T. .F.
// .NULL., {^yyyy-mm-dd [hh:mm[:ss] [AM|PM]]} and {} dates, the dot words
// .AND. .OR. .NOT., operators, parentheses, commas, -> and the alias dot.
#include "xbase/expr_lexer.h"

#include <cctype>
#include <cstdlib>

#include "xbase/error.h"
#include "xbase/text_case.h"

namespace xbase::expr {
namespace {

[[noreturn]] void syntax(const std::string& what, size_t position) {
  throw Error(kSyntaxError, "Syntax error: " + what + " at position " + std::to_string(position + 1));
}

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The contents of {...}: empty date, empty date-time, or a strict ^ date/date-time.
Value dateLiteral(const std::string& body, size_t position) {
  bool anyDigit = false, colon = false, caret = false;
  for (char c : body) {
    if (isDigit(c)) anyDigit = true;
    if (c == ':') colon = true;
    if (c == '^') caret = true;
  }
  if (!anyDigit && !caret) {
    for (char c : body)
      if (c != ' ' && c != '/' && c != '.' && c != '-' && c != ':' && c != ',')
        syntax("bad date constant {" + body + "}", position);
    return colon ? Value(DateTime()) : Value(Date());
  }
  size_t i = body.find_first_not_of(' ');
  if (i == std::string::npos || body[i] != '^')
    syntax("date constants are written {^yyyy-mm-dd}: {" + body + "}", position);
  ++i;
  std::vector<int> numbers;
  std::string marker;
  while (i < body.size()) {
    const char c = body[i];
    if (isDigit(c)) {
      size_t end = i;
      while (end < body.size() && isDigit(body[end])) ++end;
      if (end - i > 4) syntax("bad date constant {" + body + "}", position);
      numbers.push_back(std::atoi(body.substr(i, end - i).c_str()));
      i = end;
    } else if ((c == 'T' || c == 't') && numbers.size() == 3 && marker.empty()) {
      ++i;  // {^2024-05-17T13:35:38}
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      marker += upperChar(c);
      ++i;
    } else {
      if (c != '-' && c != '/' && c != '.' && c != ' ' && c != ':' && c != ',')
        syntax("bad date constant {" + body + "}", position);
      ++i;
    }
  }
  if (numbers.size() < 3 || numbers.size() > 6 || (numbers.size() == 3 && !marker.empty()))
    syntax("bad date constant {" + body + "}", position);
  const Date date = Date::fromYmd(numbers[0], numbers[1], numbers[2]);
  if (date.empty()) syntax("no such day {" + body + "}", position);
  if (numbers.size() == 3 && !colon) return Value(date);
  int hours = numbers.size() > 3 ? numbers[3] : 0;
  const int minutes = numbers.size() > 4 ? numbers[4] : 0;
  const int seconds = numbers.size() > 5 ? numbers[5] : 0;
  if (marker == "PM" || marker == "P") {
    if (hours < 1 || hours > 12) syntax("bad hour in {" + body + "}", position);
    if (hours < 12) hours += 12;
  } else if (marker == "AM" || marker == "A") {
    if (hours < 1 || hours > 12) syntax("bad hour in {" + body + "}", position);
    if (hours == 12) hours = 0;
  } else if (!marker.empty()) {
    syntax("bad date constant {" + body + "}", position);
  }
  if (hours > 23 || minutes > 59 || seconds > 59) syntax("bad time in {" + body + "}", position);
  return Value(DateTime{date, ((hours * 60 + minutes) * 60 + seconds) * 1000});
}

// The dot words at text[i] == '.', with their token; empty when none.
bool dotWord(const std::string& text, size_t i, Token& token) {
  static const struct {
    const char* word;
    int kind;  // 0 operator, 1 true, 2 false, 3 null
    const char* op;
  } words[] = {{".AND.", 0, "AND"}, {".OR.", 0, "OR"}, {".NOT.", 0, "NOT"}, {".T.", 1, ""},
               {".F.", 2, ""},      {".Y.", 1, ""},    {".N.", 2, ""},      {".NULL.", 3, ""}};
  for (const auto& w : words) {
    const std::string word = w.word;
    if (upperAscii(text.substr(i, word.size())) != word) continue;
    token.position = i;
    token.text = word;
    if (w.kind == 0) {
      token.kind = TokenKind::Operator;
      token.text = w.op;
    } else {
      token.kind = TokenKind::Literal;
      token.value = w.kind == 3 ? Value() : Value(w.kind == 1);
    }
    return true;
  }
  return false;
}

}  // namespace

std::vector<Token> tokenize(const std::string& text) {
  std::vector<Token> tokens;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    Token token;
    token.position = i;
    if (c == '.' && dotWord(text, i, token)) {
      size_t length = token.kind == TokenKind::Operator ? token.text.size() + 2 : token.text.size();
      i += length;
      tokens.push_back(std::move(token));
      continue;
    }
    if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(text[i + 1]))) {
      size_t end = i;
      while (end < n && isDigit(text[end])) ++end;
      Token ignored;
      if (end < n && text[end] == '.' && !dotWord(text, end, ignored)) {  // 1.AND. is 1 .AND.
        ++end;
        while (end < n && isDigit(text[end])) ++end;
      }
      if (end < n && (text[end] == 'e' || text[end] == 'E')) {
        size_t e = end + 1;
        if (e < n && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < n && isDigit(text[e])) {
          while (e < n && isDigit(text[e])) ++e;
          end = e;
        }
      }
      if (end < n && isNameChar(text[end])) syntax("bad number", i);
      token.kind = TokenKind::Literal;
      token.value = Value(std::strtod(text.substr(i, end - i).c_str(), nullptr));
      i = end;
    } else if (isNameStart(c)) {
      size_t end = i;
      while (end < n && isNameChar(text[end])) ++end;
      token.kind = TokenKind::Identifier;
      token.text = upperAscii(text.substr(i, end - i));
      i = end;
    } else if (c == '"' || c == '\'' || c == '[') {
      const char close = c == '[' ? ']' : c;
      const size_t end = text.find(close, i + 1);
      if (end == std::string::npos) syntax("the string is not closed", i);
      token.kind = TokenKind::Literal;
      token.value = Value(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '{') {
      const size_t end = text.find('}', i + 1);
      if (end == std::string::npos) syntax("the date constant is not closed", i);
      token.kind = TokenKind::Literal;
      token.value = dateLiteral(text.substr(i + 1, end - i - 1), i);
      i = end + 1;
    } else if (c == '(') {
      token.kind = TokenKind::LeftParen;
      ++i;
    } else if (c == ')') {
      token.kind = TokenKind::RightParen;
      ++i;
    } else if (c == ',') {
      token.kind = TokenKind::Comma;
      ++i;
    } else if (c == '.') {
      token.kind = TokenKind::Dot;
      ++i;
    } else {
      static const char* const operators[] = {"->", "==", "<>", "!=", "<=", ">=", "**", "=", "#",
                                              "<",  ">",  "+",  "-",  "*",  "/",  "%",  "^", "$", "!"};
      std::string op;
      for (const char* o : operators) {
        const std::string candidate = o;
        if (text.compare(i, candidate.size(), candidate) == 0) {
          op = candidate;
          break;
        }
      }
      if (op.empty()) syntax(std::string("unexpected character '") + c + "'", i);
      i += op.size();
      if (op == "->") {
        token.kind = TokenKind::Arrow;
      } else {
        token.kind = TokenKind::Operator;
        if (op == "!=" || op == "#") op = "<>";
        if (op == "**") op = "^";
        if (op == "!") op = "NOT";
        token.text = op;
      }
    }
    tokens.push_back(std::move(token));
  }
  Token end;
  end.kind = TokenKind::End;
  end.position = n;
  tokens.push_back(end);
  return tokens;
}

}  // namespace xbase::expr
