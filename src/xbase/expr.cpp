// Expression: compiles text into a tree (expr_parser.cpp) and evaluates it; every
// error leaving here names the expression.
#include "xbase/expr.h"

#include "xbase/expr_node.h"

namespace xbase {
namespace {

[[noreturn]] void rethrowNaming(const Error& e, const std::string& text) {
  throw Error(e.number(), std::string(e.what()) + " in the expression \"" + text + "\"");
}

class Compiled final : public Expression {
 public:
  Compiled(std::string text, expr::NodePtr root) : Expression(std::move(text)), root_(std::move(root)) {}

  Value evaluate(const EvalContext& context) const override {
    try {
      return root_->eval(context);
    } catch (const Error& e) {
      rethrowNaming(e, text());
    }
  }

  KeyFormat keyFormat(const EvalContext& context) const override {
    expr::Type t;
    try {
      t = root_->type(context);
    } catch (const Error& e) {
      rethrowNaming(e, text());
    }
    KeyFormat format;
    switch (t.kind) {
      case 'C':
        if (t.width < 0)
          throw Error(kDataTypeMismatch, "The width of the key cannot be known (a memo field or a "
                                         "number without a picture) in the expression \"" + text() + "\"");
        format.type = KeyType::Character;
        format.length = t.width;
        break;
      case 'N': format.type = KeyType::Numeric; format.length = 8; break;
      case 'I': format.type = KeyType::Integer; format.length = 4; break;
      case 'D': format.type = KeyType::Date; format.length = 8; break;
      case 'T': format.type = KeyType::DateTime; format.length = 8; break;
      case 'L': format.type = KeyType::Logical; format.length = 1; break;
      default:
        throw Error(kDataTypeMismatch, "The expression \"" + text() + "\" has no type a key can have");
    }
    if (t.nullable) {
      format.nullable = true;
      format.length += 1;
    }
    return format;
  }

 private:
  expr::NodePtr root_;
};

}  // namespace

std::shared_ptr<const Expression> Expression::compile(const std::string& text) {
  try {
    return std::make_shared<Compiled>(text, expr::parseExpression(text));
  } catch (const Error& e) {
    rethrowNaming(e, text);
  }
}

}  // namespace xbase
