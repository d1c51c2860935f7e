// The surfboard table; see surfboard.h.
#include "containers/surfboard.h"

#include <map>
#include <vector>

#include "gaprocs/table_use.h"

namespace containers {
namespace {

constexpr char kCr = '\r';

// The lines of a memo text: CR, LF and CR LF each end a line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

}  // namespace

void goFirstSurfboardRecord(xbase::WorkArea& surfbord) {
  surfbord.setOrder("");
  surfbord.goTop();
  if (surfbord.eof()) surfbord.appendBlank();
}

void addToSurfboard(runtime::Runtime& rt, const std::string& address) {
  gaprocs::TableUse surfbord(rt, "", "surfbord");
  goFirstSurfboardRecord(*surfbord);
  surfbord->lockRecord();
  struct Unlock {
    xbase::WorkArea& area;
    ~Unlock() { area.unlockRecord(); }
  } unlock{*surfbord};
  surfbord->go(surfbord->recno());   // read the text as it is now, under the lock
  surfbord->replace("surfdata", xbase::Value(address + kCr + surfbord->getString("surfdata")));
}

std::string mergeSurfboard(const std::string& opened, const std::string& storedNow, const std::string& edited) {
  if (storedNow == opened) return edited;
  // Lines counted, so that a line held twice and added a third time is seen as added.
  std::map<std::string, int> known;
  for (const std::string& l : lines(opened)) ++known[l];
  // Copies of a line the user typed beyond those the screen showed at first.
  std::map<std::string, int> typed;
  for (const std::string& l : lines(edited)) ++typed[l];
  for (const auto& [l, n] : known) typed[l] -= n;
  std::string added;
  for (const std::string& l : lines(storedNow)) {
    if (known[l] > 0) {
      --known[l];
      continue;
    }
    if (l.empty()) continue;
    if (typed[l] > 0) {
      --typed[l];
      continue;
    }
    added += l + kCr;
  }
  return added + edited;
}

}  // namespace containers
