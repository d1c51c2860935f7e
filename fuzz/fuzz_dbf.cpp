// libFuzzer target for the DBF parser: each input is run through
// fuzzinputs::replayDbf() (fuzz_inputs.h), which opens it through the engine and
// reads everything reachable. Replayed by tests/xbase/robust_corpus_test.cpp.
#include <stdlib.h>

#include <string>

#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/fuzz_dbf_XXXXXX";
    return std::string(mkdtemp(tmpl));
  }();
  fuzzinputs::replayDbf(data, size, dir);
  return 0;
}
