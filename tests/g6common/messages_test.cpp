// Message texts by key: the suite's name adapted to editions I, P and B, the
// out-of-date text for a missing key, the language choice, the message box of
// showmesage, the table left as it was found, and which links are followed.
#include "g6common/messages.h"


#include <gtest/gtest.h>

#include "schema/tables.h"
#include "support/core/db_builder.h"
#include "support/core/temp_dir.h"
#include "support/qt/qt_helpers.h"

namespace {

using Expect = runtime::ScriptedMessages::Expectation;
using xbase::Value;

// Fills a messages table in a temporary current folder with three keys: one long text, one title
// and one whose translation is blank. In each row mesage is the English text and omesage the other
// language.
class Messages : public ::testing::Test {
 protected:
  Messages() : in_(home.path()) {
    schema::createMissingTables(home.path(), schema::Folder::Current);
    xbase::WorkArea& m = r().data().use(schema::tablePath(home.path(), "messages"), "messages");
    m.append({{"callcode", Value("GA100S2307")},
              {"mesage", Value("Welcome to Zoppa Varno. Zoppa Varno Pro users and ZoppaVarnoPro too.")},
              {"omesage", Value("Willkommen bei Zoppa Varno.")}});
    m.append({{"callcode", Value("TITLE00001")}, {"mesage", Value("Note")}, {"omesage", Value("Hinweis")}});
    m.append({{"callcode", Value("EMPTY00001")}, {"mesage", Value("Only English")}, {"omesage", Value("  ")}});
    // Closed again so that the functions under test start without the table and have to open and
    // close it themselves.
    r().data().close("messages");
  }
  runtime::Runtime& r() { return rt.rt(); }

  testsupport::TempDir home;
  // Declared after home because it takes its path, and members are set up in the order of their
  // declaration.
  testsupport::CurrentFolder in_;
  testsupport::TestRuntime rt;
};

TEST(Editions, TheSuitesNameFollowsTheEdition) {
  struct Case {
    const char* edition;
    const char* in;
    const char* out;
  };
  // Edition P replaces each "Zoppa Varno", so a text that already says "Zoppa Varno Pro" ends with
  // "Pro Pro". The joined "ZoppaVarnoPro" becomes "Zoppa Varno Pro" with a single Pro, so its
  // result is not replaced a second time. Edition B changes only the spaced name and leaves the
  // joined one; an unknown edition such as X changes nothing.
  const Case cases[] = {
      {"I", "Zoppa Varno and Zoppa Varno", "Zoppa Varno and Zoppa Varno"},
      {"X", "Zoppa Varno", "Zoppa Varno"},
      {"B", "Zoppa Varno, Zoppa Varno Pro, ZoppaVarnoPro", "Tamrik Varno, Tamrik Varno Pro, ZoppaVarnoPro"},
      {"B", "zoppa varno", "zoppa varno"},   // exact search, case included
      {"P", "Zoppa Varno and Zoppa Varno", "Zoppa Varno Pro and Zoppa Varno Pro"},
      {"P", "Zoppa Varno Pro", "Zoppa Varno Pro Pro"},
      {"P", "ZoppaVarnoPro", "Zoppa Varno Pro"},
  };
  for (const Case& c : cases) EXPECT_EQ(g6common::adaptToEdition(c.in, c.edition), c.out) << c.edition << c.in;
  EXPECT_EQ(g6common::editionName("I"), "Zoppa Varno");
  EXPECT_EQ(g6common::editionName("P"), "Zoppa Varno Pro");
  EXPECT_EQ(g6common::editionName("B"), "Tamrik Varno");
}

TEST_F(Messages, GetMESGByEditionAndLanguage) {
  r().vars().set("callcode", Value("GA100S2307"));
  // No varnocode has been set yet, and the text comes back as it is stored.
  EXPECT_EQ(g6common::getMESG(r(), false), "Welcome to Zoppa Varno. Zoppa Varno Pro users and ZoppaVarnoPro too.");
  r().vars().set("varnocode", Value("P"));
  EXPECT_EQ(g6common::getMESG(r(), false),
            "Welcome to Zoppa Varno Pro. Zoppa Varno Pro Pro users and Zoppa Varno Pro too.");
  r().vars().set("varnocode", Value("B"));
  EXPECT_EQ(g6common::getMESG(r(), false),
            "Welcome to Tamrik Varno. Tamrik Varno Pro users and ZoppaVarnoPro too.");
  // The flag chooses omesage, and the edition's name is put into the translation as well.
  EXPECT_EQ(g6common::getMESG(r(), true), "Willkommen bei Tamrik Varno.");
  EXPECT_FALSE(r().data().used("messages"));

  // An unknown key does not give an empty text but the advice to update, with the edition's name
  // in it.
  r().vars().set("callcode", Value("NOSUCHKEY1"));
  for (const auto& [edition, name] : {std::pair{"I", "Zoppa Varno"}, std::pair{"P", "Zoppa Varno Pro"},
                                      std::pair{"B", "Tamrik Varno"}}) {
    r().vars().set("varnocode", Value(edition));
    EXPECT_EQ(g6common::getMESG(r(), false), std::string("Your HELP file is out of date\r\rPlease visit the ") +
                                                 name + " Product Support page\rand download the latest version");
  }
  // An open table is used as it is and stays open in its own order.
  xbase::WorkArea& open = r().data().use(schema::tablePath(home.path(), "messages"), "messages");
  r().vars().set("callcode", Value("TITLE00001"));
  EXPECT_EQ(g6common::getMESG(r(), true), "Hinweis");
  EXPECT_TRUE(r().data().used("messages"));
  // The lookup by key must put back the table's own order, here none, or the code that had opened
  // the table would find its records in another sequence.
  EXPECT_EQ(open.order(), "");
}

TEST_F(Messages, GetMesageAndShowmesage) {
  EXPECT_EQ(g6common::GetMesage(r(), "Default", "NOSUCHKEY1"), "Default");
  EXPECT_EQ(g6common::GetMesage(r(), "Default", "TITLE00001"), "Note");
  // From here on lookups prefer the translation, until the flag is cleared further down.
  r().vars().set("pa_altlang", Value(true));
  EXPECT_EQ(g6common::GetMesage(r(), "Default", "TITLE00001"), "Hinweis");

  // The title comes from the first key and the text from the second; "Note" and "Welcome" are what
  // the box falls back on.
  rt.messages().expect(Expect{"Willkommen bei Zoppa Varno.", "Hinweis"});
  g6common::showmesage(r(), "Note", "Welcome", "TITLE00001", "GA100S2307", 0);
  // An empty translation or a missing key keeps the caller's text.
  rt.messages().expect(Expect{"Welcome", "Note"});
  // The title's key is missing and the text's translation is blank. The box then shows "Welcome",
  // not the row's English "Only English".
  g6common::showmesage(r(), "Note", "Welcome", "NOSUCHKEY1", "EMPTY00001", 700);
  ASSERT_EQ(rt.messages().shown().size(), 2u);
  EXPECT_EQ(rt.messages().shown()[0].icon, runtime::MsgIcon::Question);
  EXPECT_EQ(rt.messages().shown()[0].timeoutMs, 0);
  EXPECT_EQ(rt.messages().shown()[1].timeoutMs, 700);
  r().vars().set("pa_altlang", Value(false));
  rt.messages().expect(Expect{"Welcome", "Note"});
  // With the flag off the box keeps the caller's "Welcome", although the table has a longer
  // English text under that key. GetMesage differs here: above it returned the table's "Note" in
  // place of "Default".
  g6common::showmesage(r(), "Note", "Welcome", "TITLE00001", "GA100S2307", 0);
  EXPECT_FALSE(r().data().used("messages"));
}

TEST(MessageLinks, OnlyWebAndMailAddressesAreFollowed) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://example.org/help", "https://example.org/help"},
      {"http://example.org", "http://example.org"},
      {"www.example.org", "http://www.example.org"},
      {"mailto:help@example.org", "mailto:help@example.org"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"ftp://example.org", ""},
      {"", ""},
  };
  for (const auto& [address, target] : cases)
    EXPECT_EQ(g6common::messageLinkTarget(address).toStdString(), target) << address;
}

}  // namespace
