// getFMT, getOKF, the start-up version check and whatVer.
#include "gaprocs/versions.h"

#include <cmath>
#include <optional>

#include "schema/tables.h"
#include "xbase/text_case.h"

namespace gaprocs {
namespace {

using xbase::Value;

// Compares the version numbers that proglog holds for a program with those the program carries,
// and grades a database folder by the layout of its tables. startupVersionCheck gets both proglog
// numbers through proglogNumber, warns on a mismatch and returns the marked caption. whatVer
// climbs a ladder of field checks and leaves its findings in session variables. Both work on
// tables the session may already be using, so proglogNumber gives the selection back and whatVer
// opens its tables under aliases of its own.
std::string withSeparator(const std::string& dir) {
  if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir;
  return dir + "/";
}

// The alias of the selected area, if any, so that a lookup can give the selection back.
std::optional<std::string> selectedAlias(xbase::Session& s) {
  try {
    return s.selected().alias();
  } catch (const xbase::Error&) {
    // An engine error here is taken to mean that no area is selected, and there is then nothing to
    // give back.
    return std::nullopt;
  }
}

// Reads one numeric field of a program's proglog record: 0 when there is none.
double proglogNumber(runtime::Runtime& rt, const std::string& prgnam, const std::string& field) {
  xbase::Session& s = rt.data();
  const bool wasOpen = s.used("proglog");
  // Noted before proglog may be opened, so that the caller's selection is the one remembered.
  const auto previous = selectedAlias(s);
  xbase::WorkArea& log = wasOpen ? s.area("proglog")
                                 : s.use(schema::tablePath("", "proglog"), "proglog");
  const std::string oldOrder = log.order();
  log.setOrder("progname");
  // The key at the field's width, so that "GA62" never lands on "GA628".
  std::string key = prgnam;
  const int nameField = log.fieldIndex("progname");
  // Without a progname field in the list, the width falls back to 8.
  const int width = nameField >= 0 ? log.fields()[nameField].width : 8;
  if (static_cast<int>(key.size()) < width) key.resize(width, ' ');
  // A missing record and a stored 0 look the same to the caller.
  const double result = log.seek(Value(key)) ? log.getNumber(field) : 0;
  if (wasOpen) {
    log.setOrder(oldOrder);
  } else {
    s.close("proglog");
  }
  // The earlier area is selected again only if its alias is still in use.
  if (previous && s.used(*previous)) s.select(*previous);
  return result;
}

// Rounds first, so that 6.0 prints as 6 and not as 6.000000.
std::string wholeNumber(double n) { return std::to_string(static_cast<long long>(std::llround(n))); }

}  // namespace

double getFMT(runtime::Runtime& rt, const std::string& prgnam) {
  return proglogNumber(rt, prgnam, "fversion");
}

double getOKF(runtime::Runtime& rt, const std::string& prgnam) {
  return proglogNumber(rt, prgnam, "okversion");
}

std::string incompatibleVersionText(const std::string& caption, double okversion, double fversion,
                                    const ProgramVersion& program) {
  const std::string cr = "\r";
  // With a needed version of 6, an accepted 5 means that the database is too old, while 7 means
  // that the program is. A program without a proglog record has 0 and so counts as too old a
  // database.
  const bool tooOld = okversion < program.fversion;
  std::string t = "Program:- " + caption + cr + cr;
  t += "Your Zoppa Varno Database File Version is not compatible with this Program" + cr;
  t += tooOld ? "This program requires an Zoppa Varno Database File Version more recent than that "
                "installed on your computer"
              : "This program is out of date";
  t += cr + cr;
  t += "The program may crash with a system error if you attempt to run it" + cr + cr;
  t += "Do NOT attempt to Add, Change or Delete any data as this may cause data corruption" + cr + cr;
  t += "Solution:-" + cr + "First ";
  t += tooOld ? "make a note of your current Zoppa Varno Database File Version. It is Version:- " +
                    wholeNumber(fversion)
              : "make a note of this program name. It is:- " + program.code;
  t += cr;
  t += tooOld ? "Then upgrade your Zoppa Varno Database Files"
              : "Then download the latest version of this program from our website";
  t += cr;
  t += "To do this, run the program GA151 - Product Support on the Help tab of the Zoppa Varno Menu";
  return t;
}

std::string startupVersionCheck(runtime::Runtime& rt, const std::string& caption,
                                const ProgramVersion& program) {
  const std::string code = xbase::trimBoth(rt.vars().str("progname", program.code));
  const double mfversion = getFMT(rt, code);
  const double mokversion = getOKF(rt, code);
  // Equality is required, so a higher accepted version is as incompatible as a lower one.
  const bool compatible = mokversion == program.fversion;
  if (!compatible)
    rt.messages().show(incompatibleVersionText(caption, mokversion, mfversion, program), "Warning",
                       runtime::MsgIcon::Exclamation, runtime::MsgButtons::Ok);
  std::string result = caption + "   Prog.Version:-  " + std::to_string(program.pversion);
  if (!compatible) result += " INCOMPATIBLE";
  // From here on progname holds the code together with the version, no longer the bare code that
  // the lookups above used.
  rt.vars().set("progname", Value(program.code + "/" + std::to_string(program.pversion)));
  return result;
}

void whatVer(runtime::Runtime& rt, const std::string& parmpa) {
  runtime::Variables& v = rt.vars();
  xbase::Session& s = rt.data();
  const std::string dir = withSeparator(parmpa);
  // Level 2 is the starting point and stays when plants has SUBSPECIES but dbflog has no
  // V3DBFNAME.
  v.set("dbversion", Value(2));
  xbase::WorkArea& dbflog = s.use(schema::tablePath(dir, "dbflog"), "pdbflog");
  xbase::WorkArea& parametr = s.use(schema::tablePath(dir, "parametr"), "pparametr");
  xbase::WorkArea& plants = s.use(schema::tablePath(dir, "plants"), "pplants");

  v.set("sysissue", parametr.get("sysissue"));
  // The checks sit in a lambda so that a failed one can return early and the tables are still
  // closed below.
  [&] {
    if (!plants.hasField("SUBSPECIES")) {
      v.set("dbversion", Value(0));
      return;
    }
    if (!dbflog.hasField("V3DBFNAME")) return;
    v.set("dbversion", Value(3));
    if (!dbflog.hasField("UGSKIP")) return;
    v.set("dbversion", Value(4));
    if (!v.exists("stpath")) return;
    dbflog.goTop();
    // An empty dbflog gives an empty tag, which leaves the level at 4.
    const std::string firstTag = dbflog.eof() ? std::string() : xbase::trimBoth(dbflog.getString("tagname"));
    if (!schema::tableExists(dir, "sebits")) return;
    if (firstTag == "5") v.set("dbversion", Value(5));
    // Tag 6 counts only together with the USERFONT field; without it the level stays 4, not 5.
    if (firstTag == "6" && parametr.hasField("USERFONT")) v.set("dbversion", Value(6));
  }();
  whatVerCLOSE(rt);
}

void whatVerCLOSE(runtime::Runtime& rt) {
  // Checking each alias lets this run when only some of the three are open.
  for (const char* alias : {"pdbflog", "pparametr", "pplants"})
    if (rt.data().used(alias)) rt.data().close(alias);
}

}  // namespace gaprocs
