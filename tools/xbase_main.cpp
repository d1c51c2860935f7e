// The `xbase` command-line tool: looks into, checks and edits DBF/FPT/CDX tables.
#include <iostream>

#include "xbase_cli/commands.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return xbase_cli::runXbase({argv + 1, argv + argc}, std::cout, std::cerr);
}
