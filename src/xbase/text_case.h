// Upper and lower case of Windows-1252 text, as UPPER() and LOWER() give it,
// for code outside the expression evaluator.
#pragma once

#include "xbase/expr_text.h"

namespace xbase {

using expr::lowerText;
using expr::upperText;

}  // namespace xbase
