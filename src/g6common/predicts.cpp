// getPredict and chgPredict on the predicts table.
#include "g6common/predicts.h"

#include "schema/tables.h"
#include "xbase/session.h"

namespace g6common {
namespace {

using xbase::Value;

constexpr size_t kCodeWidth = 10;

// `predicts` for one operation, opened shared in order predictcd (a table
// already open is used as it is) and closed again.
class Predicts {
 public:
  explicit Predicts(runtime::Runtime& rt) : s_(rt.data()) {
    if (s_.used("predicts")) {
      area_ = &s_.area("predicts");
    } else {
      area_ = &s_.use(schema::tablePath(rt.vars().str("fipath"), "predicts"), "predicts", xbase::OpenMode::Shared);
      opened_ = true;
    }
    area_->setOrder("predictcd");
  }
  ~Predicts() {
    if (opened_) s_.close("predicts");
  }
  Predicts(const Predicts&) = delete;
  Predicts& operator=(const Predicts&) = delete;

  bool seek(const std::string& code) { return area_->seek(Value(key(code))); }
  xbase::WorkArea& area() { return *area_; }
  static std::string key(std::string code) {
    code.resize(kCodeWidth, ' ');
    return code;
  }

 private:
  xbase::Session& s_;
  xbase::WorkArea* area_ = nullptr;
  bool opened_ = false;
};

void warn(runtime::Runtime& rt, const std::string& text) {
  rt.messages().show(text, "Warning", runtime::MsgIcon::Question);
}

}  // namespace

bool getPredict(runtime::Runtime& rt, const std::string& predcd) {
  const std::string fipath = rt.vars().str("fipath");
  if (!rt.data().used("predicts")) schema::createTable(fipath, "predicts");
  Predicts p(rt);
  if (p.seek(predcd)) return p.area().get("usepredict").asLogical();
  p.area().append({{"predictcd", Value(Predicts::key(predcd))},
                   {"predictde", Value("No description has been written for the prediction code " + predcd)},
                   {"usepredict", Value(true)}});
  return true;
}

void chgPredict(runtime::Runtime& rt, const std::string& predcd, bool tf) {
  if (!rt.data().used("predicts") && !schema::tableExists(rt.vars().str("fipath"), "predicts")) {
    warn(rt, "File PREDICTS not found");
    return;
  }
  Predicts p(rt);
  if (p.seek(predcd)) p.area().replace("usepredict", Value(tf));
  else warn(rt, "Record not found in PREDICTS");
}

}  // namespace g6common
