// Grouped problems of `xbase check` (see check_findings.h).
#include "xbase_cli/check_findings.h"

namespace xbase_cli {

void Findings::add(const std::string& kind, const std::string& mend, uint32_t recno) {
  auto [it, isNew] = kinds_.try_emplace(kind);
  if (isNew) {
    order_.push_back(kind);
    it->second.mend = mend;
  }
  ++it->second.count;
  ++count_;
  if (recno && it->second.records.size() < kRecordsShown) it->second.records.push_back(recno);
}

void Findings::addExample(const std::string& kind, const std::string& mend, const std::string& example) {
  add(kind, mend);
  std::string& first = kinds_.at(kind).example;
  if (first.empty()) first = example;
}

void Findings::print(std::ostream& out) const {
  for (const auto& name : order_) {
    const Kind& k = kinds_.at(name);
    out << "problem: " << name;
    if (!k.records.empty()) {
      out << " (" << k.count << (k.count == 1 ? " record: " : " records: ");
      for (size_t i = 0; i < k.records.size(); ++i) out << (i ? ", " : "") << k.records[i];
      if (k.count > long(k.records.size())) out << ", ...";
      out << ")";
    } else if (!k.example.empty()) {
      out << " (" << (k.count == 1 ? "" : std::to_string(k.count) + " times; the first: ") << k.example << ")";
    } else if (k.count > 1) {
      out << " (" << k.count << " times)";
    }
    if (k.mend.empty())
      out << "; no command of this tool mends it\n";
    else
      out << "; mend: " << k.mend << "\n";
  }
}

}  // namespace xbase_cli
