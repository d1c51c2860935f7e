// Report SURFBORD, the surfboard printed: the title, the print date, then the
// text of the cursor `prtsurf` (one record, memo `surfdata`) line by line,
// long lines wrapped, over as many pages as it takes; page numbers below.
// Portrait A4.
//
//   reports::SurfboardLines lines(rt.data().area("prtsurf"));
//   output.print(reports::surfbord(), lines);
#pragma once

#include <string>
#include <vector>

#include "runtime/report_layout.h"
#include "runtime/report_source.h"

namespace xbase {
class WorkArea;
}

namespace reports {

const runtime::report::Layout& surfbord();

// The rows the layout prints: one per line of `surfdata` in the first record
// of `prtsurf` (CR, LF or CR LF end a line), each as the field "line"; an
// empty text is one empty line.
class SurfboardLines : public runtime::report::ReportSource {
 public:
  explicit SurfboardLines(xbase::WorkArea& prtsurf);
  void first() override { pos_ = 0; }
  bool atEnd() const override { return pos_ >= lines_.size(); }
  void next() override { ++pos_; }
  xbase::Value value(const std::string& field) const override;

 private:
  std::vector<std::string> lines_;
  size_t pos_ = 0;
};

}  // namespace reports
