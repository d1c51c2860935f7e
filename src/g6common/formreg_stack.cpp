// The register of open forms as a stack: adding a screen, cutting back to a
// lower screen (closing the ones above), marking unsaved changes, and the
// trace of every operation in `wfformlist`.
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <utility>

#include "g6common/formreg.h"
#include "gaprocs/table_use.h"
#include "schema/tables.h"

namespace g6common {
namespace {

using xbase::Value;

bool isMainFormName(const std::string& name) { return name == "MAINFORM" || name == "MAINFRM4"; }

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The trace of one register operation: its rows (name, logged, action) all
// take one lap, the last record's plus 1 (1 for an empty table).
class Trace {
 public:
  explicit Trace(runtime::Runtime& rt) : rt_(rt), on_(rt.vars().flag("putraceformlogs", false)) {}
  void write(const std::vector<std::pair<std::string, bool>>& rows, const char* action) {
    if (!on_ || rows.empty()) return;
    const std::string dir = QDir::currentPath().toStdString();
    if (!rt_.data().used("wfformlist")) schema::createTable(dir, "wfformlist");
    gaprocs::TableUse wf(rt_, dir, "wfformlist");
    if (lap_ == 0) {
      lap_ = 1;
      if (wf->reccount() > 0) {
        wf->goBottom();
        lap_ = wf->getNumber("laps") + 1;
      }
    }
    for (const auto& [name, logged] : rows)
      wf->append({{"formname", Value(name)}, {"logged", Value(logged)}, {"actionflag", Value(action)},
                  {"laps", Value(lap_)}});
  }

 private:
  runtime::Runtime& rt_;
  bool on_;
  double lap_ = 0;
};

// The topmost window whose objectName is `name`.
QWidget* screenNamed(const std::string& name) {
  const QString wanted = QString::fromStdString(name);
  QWidget* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isWindow() && w->isVisible() && w->objectName().compare(wanted, Qt::CaseInsensitive) == 0) found = w;
  return found;
}

runtime::Array& registerArray(runtime::Runtime& rt) {
  if (!rt.vars().isArray("pfrms")) {
    runtime::Array pfrms(1, 3);
    pfrms.at(1, 1) = Value(mainFormName(rt));
    pfrms.at(1, 2) = Value(false);
    rt.vars().setArray("pfrms", std::move(pfrms));
  }
  return rt.vars().array("pfrms");
}

}  // namespace

void addtoformlist(runtime::Runtime& rt, QObject* screen, const std::string& fnm) {
  runtime::Array& pfrms = registerArray(rt);
  const std::vector<std::vector<Value>> rows = [&] {
    std::vector<std::vector<Value>> kept;
    if (isMainFormName(fnm)) return kept;
    for (int r = 1; r <= pfrms.rows(); ++r)
      kept.push_back({pfrms.at(r, 1), pfrms.at(r, 2), pfrms.cols() >= 3 ? pfrms.at(r, 3) : Value(false)});
    return kept;
  }();
  runtime::Array grown(static_cast<int>(rows.size()) + 1, 3);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < 3; ++c) grown.at(r + 1, c + 1) = rows[r][c];
  const int top = grown.rows();
  grown.at(top, 1) = Value(fnm);
  grown.at(top, 2) = Value(false);
  grown.at(top, 3) = Value(fnm);
  rt.vars().setArray("pfrms", std::move(grown));
  if (screen) screen->setProperty("formlogged", true);
  Trace(rt).write({{fnm, true}, {"", false}}, "Add");
}

bool discardChanges(runtime::Runtime& rt) {
  return rt.messages().show("Discard changes?", "Confirmation required", runtime::MsgIcon::Question,
                            runtime::MsgButtons::YesNo, 2) == runtime::MsgAnswer::Yes;
}

bool undoformlist(runtime::Runtime& rt, const std::string& fnm) {
  const runtime::Array copy = registerArray(rt);
  std::vector<bool> kept(copy.rows() + 1, true);
  std::vector<std::string> toClose;
  for (int r = copy.rows(); r >= 1; --r) {
    const std::string name = copy.at(r, 1).asString();
    if (name == fnm) break;
    if (copy.at(r, 2).asLogical() && !discardChanges(rt)) return false;
    if (isMainFormName(name)) continue;
    if (startsWith(fnm, "GA100S30") && startsWith(name, "GA100S30")) continue;
    toClose.push_back(name);
    kept[r] = false;
  }
  Trace trace(rt);
  std::vector<std::pair<std::string, bool>> released;
  for (const std::string& name : toClose) {
    if (QWidget* w = screenNamed(name)) w->close();
    released.push_back({name, false});
  }
  trace.write(released, "Rele");
  std::vector<int> rows;
  for (int r = 1; r <= copy.rows() && kept[r]; ++r) rows.push_back(r);
  runtime::Array rebuilt(static_cast<int>(std::max<size_t>(rows.size(), 1)), 3);
  rebuilt.at(1, 1) = Value(mainFormName(rt));
  rebuilt.at(1, 2) = Value(false);
  std::vector<std::pair<std::string, bool>> undone;
  for (size_t i = 1; i < rows.size(); ++i)
    for (int c = 1; c <= 3; ++c) rebuilt.at(static_cast<int>(i) + 1, c) = copy.at(rows[i], c);
  for (int r = 1; r <= rebuilt.rows(); ++r) undone.push_back({rebuilt.at(r, 1).asString(), true});
  undone.push_back({"", false});
  rt.vars().setArray("pfrms", std::move(rebuilt));
  trace.write(undone, "Undo");
  return true;
}

void chgpending(runtime::Runtime& rt, const std::string& fnm, bool torf) {
  if (!rt.vars().isArray("pfrms")) return;
  runtime::Array& pfrms = rt.vars().array("pfrms");
  for (int r = pfrms.rows(); r >= 1; --r)
    if (pfrms.at(r, 1).asString() == fnm) {
      pfrms.at(r, 2) = Value(torf);
      return;
    }
}

bool changePending(runtime::Runtime& rt, int row) {
  return row >= 1 && row <= formCount(rt) && rt.vars().array("pfrms").at(row, 2).asLogical();
}

}  // namespace g6common
