// Change detection for a plant edit screen; see mvs.h.
#include "ga004p01/mvs.h"

#include "runtime/runtime.h"

namespace ga004p01 {

void fillmvs(runtime::Runtime& rt) {
  runtime::Variables& v = rt.vars();
  runtime::Array mvs(kMvsCount);
  for (int i = 0; i < kMvsCount; ++i)
    mvs.at(i + 1) = v.exists(kMvsNames[i]) && !v.isArray(kMvsNames[i]) ? v.get(kMvsNames[i]) : xbase::Value(false);
  v.setArray("mvs", mvs);
  v.set("speciesdx", kMvsCount);
}

void valmvs(runtime::Runtime& rt) {
  fillmvs(rt);
  runtime::Variables& v = rt.vars();
  const runtime::Array& mvs = v.array("mvs");
  v.setArray("mvs2", mvs);
  bool changed = !v.isArray("mvs1") || v.array("mvs1").rows() < kMvsCount;
  for (int i = 1; !changed && i <= kMvsCount; ++i) changed = !(mvs.at(i) == v.array("mvs1").at(i));
  v.set("errors", changed);
}

}  // namespace ga004p01
