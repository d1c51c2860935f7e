// The host's look at a database folder and the question it asks when the
// folder cannot be used: which table is wrong and why, in plain words; the
// three answers (another folder through the folder dialog, saved in the
// settings file; a new empty database, only for an empty folder; quit).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/database_choice.h"
#include "host/database_folder.h"
#include "host/demo_database.h"
#include "host/host.h"
#include "runtime/scripted_dialogs.h"
#include "schema/tables.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"
#include "xbase/session.h"

namespace {

namespace fs = std::filesystem;
using State = host::FolderCheck::State;
using testsupport::TempDir;

// Permissions bind root only through another user: while this lives, a test
// run as root acts as "nobody" (the temporary folder made reachable for it).
class AsOrdinaryUser {
 public:
  // Does nothing unless the process runs as root. The switch uses seteuid, which changes the
  // effective user only: the real user stays root, and that is what lets the destructor switch
  // back.
  explicit AsOrdinaryUser(const TempDir& dir) {
    if (geteuid() != 0) return;
    ::chmod(dir.path().c_str(), 0755);
    // Remembers whether the switch worked. If it was refused, the tests go on as root and the
    // destructor has nothing to undo.
    switched_ = ::seteuid(65534) == 0;
  }
  // Root must be back before the test goes on, since the clean-up after the check works on files
  // that root created. A failed return is reported as a test failure.
  ~AsOrdinaryUser() {
    if (switched_) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }

 private:
  bool switched_ = false;
};

QString q(const std::string& s) { return QString::fromStdString(s); }

// Replaces the table's DBF with one of the given fields.
void replaceTable(const std::string& dir, const char* table, std::vector<xbase::FieldSpec> fields) {
  // The old file goes first, so that the create below writes a fresh table in the folder with only
  // the given fields.
  fs::remove(schema::tablePath(dir, table));
  fs::remove(dir + "/" + std::string(table) + ".cdx");
  xbase::TableSpec spec;
  spec.fields = std::move(fields);
  xbase::Session().create(dir + "/" + schema::fileName(table), spec);
}

// Fills in one field description. Decimals default to 0, so field("name", 'C', 20) is enough for a
// text field 20 wide.
xbase::FieldSpec field(const char* name, char type, int width, int decimals = 0) {
  xbase::FieldSpec f;
  f.name = name;
  f.type = type;
  f.width = width;
  f.decimals = decimals;
  return f;
}

// One row of the table below: the damage to do, the state the check must report, and phrases its
// message must hold. An empty phrase list leaves the wording open apart from the ban on technical
// words.
struct FolderCase {
  const char* what;
  std::function<void(const std::string& db)> spoil;  // what is done to a good database folder
  State state;
  std::vector<const char*> wordsShown;            // in the message, in plain words
};

// Found by GoogleTest through the argument's namespace; a failing case is then printed by its
// description instead of as raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.what; }

class DatabaseFolderCheck : public ::testing::TestWithParam<FolderCase> {};

// Each case starts from a complete new database, damages it and checks it. The damage is done
// before the switch of user, because the ordinary user may not change files that root made; the
// inner block keeps that user for the check alone.
TEST_P(DatabaseFolderCheck, SaysWhichTableIsWrongAndWhy) {
  const FolderCase& c = GetParam();
  TempDir dir;
  const std::string db = dir.file("garden");
  host::createEmptyDatabase(db);
  c.spoil(db);
  host::FolderCheck check;
  {
    AsOrdinaryUser user(dir);
    check = host::checkDatabaseFolder(q(db));
  }
  std::error_code ignored;  // (no folder in some cases)
  // Has to run after the check, which needs the permissions as the case left them, and before the
  // temporary folder is destroyed at the end of the test.
  fs::permissions(db, fs::perms::owner_all, ignored);  // so that the folder can be removed
  EXPECT_EQ(check.state, c.state);
  const QString text = host::describe(check, q(db));
  for (const char* words : c.wordsShown) EXPECT_TRUE(text.contains(words)) << text.toStdString();
  // No routine names, line numbers or error numbers for the user.
  for (const char* technical : {"::", "line ", "error ", "Error"}) EXPECT_FALSE(text.contains(technical)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseFolderCheck,
    ::testing::Values(
        FolderCase{"every table of the layout", [](const std::string&) {}, State::Ready, {}},
        FolderCase{"without the per-computer tables a database folder may hold",
                   [](const std::string& db) {
                     fs::remove(schema::tablePath(db, "sebits"));
                     fs::remove(schema::tablePath(db, "parametr"));
                   },
                   State::Ready, {}},
        FolderCase{"names written on Windows in upper case",
                   [](const std::string& db) { fs::rename(db + "/pots.dbf", db + "/POTS.DBF"); }, State::Ready, {}},
        FolderCase{"the container table missing", [](const std::string& db) { fs::remove(db + "/pots.dbf"); },
                   State::WrongTables, {"table pots (pots.dbf) is missing"}},
        FolderCase{"several tables missing",
                   [](const std::string& db) {
                     // With two tables gone the message names one and counts the rest, hence the
                     // phrase "1 more of its tables".
                     fs::remove(db + "/pots.dbf");
                     fs::remove(db + "/material.dbf");
                   },
                   State::WrongTables, {"is missing", "1 more of its tables"}},
        FolderCase{"a table of another structure",
                   [](const std::string& db) { replaceTable(db, "potTypes", {field("name", 'C', 20)}); },
                   State::WrongTables, {"table potTypes (pottypes.dbf) has no field POTTYPENO"}},
        FolderCase{"a field of another type",
                   [](const std::string& db) {
                     // Keeps every field name but turns each text field into a number 10 wide, so
                     // no field is missing and the type is the only complaint. The width given
                     // here is the 10 that the expected message quotes.
                     std::vector<xbase::FieldSpec> fields;
                     for (xbase::FieldSpec f : schema::tableSpec("material").fields) {
                       if (f.type == 'C') f = field(f.name.c_str(), 'N', 10);
                       fields.push_back(f);
                     }
                     replaceTable(db, "material", fields);
                   },
                   State::WrongTables, {"table material (material.dbf) has its field", "as a number 10 digits wide",
                                        "where this program needs text"}},
        FolderCase{"a table that cannot be read", [](const std::string& db) { ::chmod((db + "/pots.dbf").c_str(), 0); },
                   State::WrongTables, {"table pots (pots.dbf) cannot be read: access is denied"}},
        FolderCase{"a folder that cannot be read", [](const std::string& db) { ::chmod(db.c_str(), 0); },
                   State::AccessDenied, {"cannot be read: access is denied"}},
        FolderCase{"a folder that cannot be entered", [](const std::string& db) { ::chmod(db.c_str(), 0644); },
                   State::AccessDenied, {"cannot be read: access is denied"}},
        FolderCase{"an empty folder",
                   [](const std::string& db) {
                     // Removing the folder with its contents and making it again leaves no stray
                     // file, which would turn Empty into another state.
                     fs::remove_all(db);
                     fs::create_directory(db);
                   },
                   State::Empty, {"is empty"}},
        FolderCase{"a file, not a folder",
                   [](const std::string& db) {
                     // The folder has to go first, since a file cannot be created under the name
                     // of an existing folder.
                     fs::remove_all(db);
                     std::ofstream(db) << "x";
                   },
                   State::NotAFolder, {"is not a folder"}},
        FolderCase{"no folder at all", [](const std::string& db) { fs::remove_all(db); }, State::Missing, {}}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a case name, and the names must
      // differ within the suite. "a file, not a folder" becomes "a_file__not_a_folder", so two
      // descriptions that differ only in punctuation would clash.
      std::string name;
      for (char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// The question and its answers, through the run-time's dialog service.
class DatabaseChoice : public ::testing::Test {
 protected:
  runtime::ScriptedDialogs dialogs{testsupport::reportFailure};
  // Declared before the two paths below, which are built from it: members are initialised in the
  // order of their declaration.
  TempDir dir;
  std::string good = dir.file("good");
  std::string wrong = dir.file("wrong");
  void SetUp() override {
    host::createEmptyDatabase(good);
    host::createEmptyDatabase(wrong);
    // One missing table is enough to make the folder unusable while it is still not empty, so the
    // question about it contains "is missing".
    fs::remove(wrong + "/pots.dbf");
  }
  // Fails the test if a scripted answer was never asked for, so a question that is skipped does
  // not pass unnoticed.
  void TearDown() override { dialogs.verifyDone(); }
};

TEST_F(DatabaseChoice, AnotherFolderIsChosenThroughTheFolderDialog) {
  dialogs.answerChoice("table pots (pots.dbf) is missing", host::kChooseAnotherFolder)
      .answerFolder(q(good));
  EXPECT_EQ(host::settleDatabaseFolder(dialogs, q(wrong)), q(good));
  ASSERT_EQ(dialogs.choices().size(), 1u);
  // A folder that is not empty is not offered a new database.
  EXPECT_EQ(dialogs.choices()[0].buttons, QStringList({host::kChooseAnotherFolder, host::kQuit}));
  // The folder dialog opens at the folder that was refused.
  EXPECT_EQ(dialogs.folderStarts(), std::vector<QString>{q(wrong)});
}

// Three questions in a row: the broken folder, the same folder again after the cancelled dialog,
// then the empty folder picked the second time. Quit at the last one gives no folder at all.
TEST_F(DatabaseChoice, ACancelledFolderDialogAsksAgainAndQuitEnds) {
  const std::string empty = dir.file("empty");
  fs::create_directory(empty);
  dialogs.answerChoice("is missing", host::kChooseAnotherFolder)
      .answerFolder(std::nullopt)
      .answerChoice("is missing", host::kChooseAnotherFolder)
      .answerFolder(q(empty))  // no database either: asked about in turn
      .answerChoice("is empty", host::kQuit);
  EXPECT_EQ(host::settleDatabaseFolder(dialogs, q(wrong)), std::nullopt);
  EXPECT_EQ(dialogs.choices().size(), 3u);
  // Being asked about the empty folder and quitting must not create anything in it.
  EXPECT_TRUE(fs::is_empty(empty));
}

TEST_F(DatabaseChoice, AnEmptyFolderIsOfferedANewEmptyDatabase) {
  const std::string empty = dir.file("empty");
  fs::create_directory(empty);
  dialogs.answerChoice("is empty", host::kCreateEmptyDatabase);
  EXPECT_EQ(host::settleDatabaseFolder(dialogs, q(empty)), q(empty));
  EXPECT_EQ(dialogs.choices()[0].buttons,
            QStringList({host::kChooseAnotherFolder, host::kCreateEmptyDatabase, host::kQuit}));
  // The new database has to pass the same check that found the folder empty a moment before.
  EXPECT_EQ(host::checkDatabaseFolder(q(empty)).state, State::Ready);
  xbase::Session s;
  EXPECT_EQ(s.use(schema::tablePath(empty, "pots")).reccount(), 0u);
  EXPECT_EQ(s.use(schema::tablePath(empty, "grconfig")).reccount(), 1u);  // the garden's configuration
}

// The host asks before anything is declared; the folder chosen is saved in
// the settings file and becomes `fipath`; Quit leaves the host unprepared.
TEST_F(DatabaseChoice, TheHostSavesTheChosenFolderInTheSettingsFile) {
  // The working folder belongs to the whole process. It is put back after each case, so neither
  // the next case nor a later test starts from a changed one.
  const fs::path saved = fs::current_path();
  host::HostSettings settings = host::loadSettings(q(dir.file("zoppavarno.ini")));
  settings.homeFolder = q(dir.file("home"));
  // Set in memory only; the file still holds the default folder that loading wrote. This is why
  // the Quit case expects the default there and not the broken folder.
  settings.databaseFolder = q(wrong);
  struct Case {
    QString answer;
    bool prepared;
    std::string folderInFile;
  };
  // The order matters because both cases share one settings file: Quit must come first, while the
  // file still holds the default. After the second case it holds the good folder.
  for (const Case& c : {Case{host::kQuit, false, host::defaultDatabaseFolder().toStdString()},
                        Case{host::kChooseAnotherFolder, true, good}}) {
    testsupport::TestRuntime rt;
    auto scripted = std::make_unique<runtime::ScriptedDialogs>(testsupport::reportFailure);
    scripted->answerChoice("is missing", c.answer);
    if (c.prepared) scripted->answerFolder(q(good));
    // Ownership of the dialogs passes to the run-time on the next line; this reference stays
    // usable because the run-time outlives every use of it in the loop body.
    runtime::ScriptedDialogs& asked = *scripted;
    rt->setDialogs(std::move(scripted));
    host::Host h(rt.rt(), settings);
    EXPECT_EQ(h.prepare().has_value(), c.prepared);
    asked.verifyDone();
    EXPECT_EQ(QSettings(settings.file, QSettings::IniFormat).value("folders/database").toString().toStdString(),
              c.folderInFile);
    EXPECT_EQ(rt->vars().exists("fipath"), c.prepared);
    if (c.prepared) {
      // The variable carries a trailing slash that the chosen folder does not have. It is read
      // only in the prepared case, since after Quit it does not exist.
      EXPECT_EQ(rt->vars().str("fipath"), good + "/");
    }
    fs::current_path(saved);
  }
}

}  // namespace
