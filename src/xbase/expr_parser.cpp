// Recursive-descent parser of xBase expressions. Precedence, loosest first:
//   .OR.   .AND.   .NOT. / !   comparisons (= == <> # != < <= > >= $)
//   + -    * / %   unary + -   ^ **   primaries
// A primary is a literal, (expr), name(args...), alias.name, alias->name or name.
#include <cstddef>

#include "xbase/expr_lexer.h"
#include "xbase/expr_node.h"

namespace xbase::expr {
namespace {

class Parser {
 public:
  explicit Parser(const std::string& text) : tokens_(tokenize(text)) {
    if (tokens_.size() > kMaxTokens) fail("the expression is too long");
  }

  NodePtr parseAll() {
    if (peek().kind == TokenKind::End) fail("the expression is empty");
    NodePtr node = parseOr();
    if (peek().kind != TokenKind::End) fail("unexpected " + describe(peek()));
    return node;
  }

 private:
  const Token& peek() const { return tokens_[pos_]; }
  const Token& next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  bool isOperator(const char* op) const {
    return peek().kind == TokenKind::Operator && peek().text == op;
  }

  static std::string describe(const Token& t) {
    switch (t.kind) {
      case TokenKind::Identifier: return "name " + t.text;
      case TokenKind::Literal: return "constant";
      case TokenKind::Operator: return "operator " + t.text;
      case TokenKind::LeftParen: return "\"(\"";
      case TokenKind::RightParen: return "\")\"";
      case TokenKind::Comma: return "\",\"";
      case TokenKind::Arrow: return "\"->\"";
      case TokenKind::Dot: return "\".\"";
      case TokenKind::End: return "end of the expression";
    }
    return "token";
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw Error(kSyntaxError,
                "Syntax error: " + what + " at position " + std::to_string(peek().position + 1));
  }

  // Nesting deeper than any real expression is refused before it can exhaust the stack.
  class Depth {
   public:
    explicit Depth(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxDepth) p_.fail("the expression is nested too deeply");
    }
    ~Depth() { --p_.depth_; }

   private:
    Parser& p_;
  };
  static constexpr int kMaxDepth = 200;
  static constexpr size_t kMaxTokens = 10000;

  NodePtr parseOr() {
    Depth depth(*this);
    NodePtr left = parseAnd();
    while (isOperator("OR")) {
      next();
      left = makeBinary("OR", std::move(left), parseAnd());
    }
    return left;
  }

  NodePtr parseAnd() {
    NodePtr left = parseNot();
    while (isOperator("AND")) {
      next();
      left = makeBinary("AND", std::move(left), parseNot());
    }
    return left;
  }

  NodePtr parseNot() {
    Depth depth(*this);
    if (isOperator("NOT")) {
      next();
      return makeUnary("NOT", parseNot());
    }
    return parseComparison();
  }

  NodePtr parseComparison() {
    NodePtr left = parseAdditive();
    for (;;) {
      static const char* const ops[] = {"=", "==", "<>", "<", "<=", ">", ">=", "$"};
      const char* found = nullptr;
      for (const char* op : ops)
        if (isOperator(op)) found = op;
      if (!found) return left;
      next();
      left = makeBinary(found, std::move(left), parseAdditive());
    }
  }

  NodePtr parseAdditive() {
    NodePtr left = parseMultiplicative();
    while (isOperator("+") || isOperator("-")) {
      const std::string op = next().text;
      left = makeBinary(op, std::move(left), parseMultiplicative());
    }
    return left;
  }

  NodePtr parseMultiplicative() {
    NodePtr left = parseUnary();
    while (isOperator("*") || isOperator("/") || isOperator("%")) {
      const std::string op = next().text;
      left = makeBinary(op, std::move(left), parseUnary());
    }
    return left;
  }

  NodePtr parseUnary() {
    Depth depth(*this);
    if (isOperator("-") || isOperator("+")) {
      const std::string op = next().text;
      return makeUnary(op, parseUnary());
    }
    return parsePower();
  }

  NodePtr parsePower() {
    NodePtr base = parsePrimary();
    if (isOperator("^")) {
      next();
      return makeBinary("^", std::move(base), parseUnary());  // right-associative
    }
    return base;
  }

  NodePtr parsePrimary() {
    const Token& t = peek();
    switch (t.kind) {
      case TokenKind::Literal: {
        Value v = next().value;
        return std::make_unique<Literal>(std::move(v));
      }
      case TokenKind::LeftParen: {
        next();
        NodePtr inner = parseOr();
        if (peek().kind != TokenKind::RightParen) fail("\")\" is missing");
        next();
        return inner;
      }
      case TokenKind::Identifier: {
        const std::string name = next().text;
        if (peek().kind == TokenKind::LeftParen) return parseCall(name);
        if (peek().kind == TokenKind::Arrow || peek().kind == TokenKind::Dot) {
          next();
          if (peek().kind != TokenKind::Identifier) fail("a field name must follow the alias " + name);
          return std::make_unique<FieldRef>(name, next().text);
        }
        return std::make_unique<FieldRef>("", name);
      }
      default: fail("unexpected " + describe(t));
    }
  }

  NodePtr parseCall(const std::string& name) {
    next();  // (
    NodeList args;
    if (peek().kind != TokenKind::RightParen) {
      for (;;) {
        args.push_back(parseOr());
        if (peek().kind == TokenKind::Comma) {
          next();
          continue;
        }
        break;
      }
    }
    if (peek().kind != TokenKind::RightParen) fail("\")\" is missing after the arguments of " + name);
    next();
    return makeCall(name, std::move(args));
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

NodePtr parseExpression(const std::string& text) { return Parser(text).parseAll(); }

}  // namespace xbase::expr
