// Internal to the expression evaluator: splits expression text into tokens.
#pragma once

#include <string>
#include <vector>

#include "xbase/value.h"

namespace xbase::expr {

enum class TokenKind { Identifier, Literal, Operator, LeftParen, RightParen, Comma, Arrow, Dot, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;   // identifiers in upper case; operators as written ("AND", "OR", "NOT" for the dot words)
  Value value;        // literals
  size_t position = 0;  // 0-based offset in the text
};

// Throws Error 10 (without the expression text; the caller adds it) on a bad token.
std::vector<Token> tokenize(const std::string& text);

}  // namespace xbase::expr
