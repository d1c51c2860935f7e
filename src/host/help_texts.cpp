// The help texts in English and German; see help_texts.h.
#include "host/help_texts.h"

#include "runtime/text.h"

namespace host {
namespace {

// Keeps the help texts as UTF-8 literals and turns them into table rows. helpTextRows makes one
// row for each entry of kHelpTexts and passes both languages through stored, which changes the
// encoding and the line ends. A new entry in the list therefore needs no other change here.
struct HelpText {
  const char* callcode;
  const char* english;   // lines end in "\n"; stored with the suite's CR LF
  const char* german;
};

// End lines with a bare \n. A \r typed here would be kept and stored as \r\r\n, because stored
// puts its own \r before each \n.
const HelpText kHelpTexts[] = {
    {"GA604S2801",
     "Container Types\n"
     "\n"
     "Every container profile belongs to one container type, such as Pot, Tray, Basket or Trough. "
     "The types let you filter the container list in the browser and keep similar containers together.\n"
     "\n"
     "Adding a type: type a new description that no other type has yet and click Add.\n"
     "Changing a type: correct the description and click Change. Every container of this type "
     "shows the new description at once.\n"
     "Deleting a type: only a type that no container uses can be deleted. The number of containers "
     "of this type is shown below the description.\n"
     "\n"
     "More help is on the Zoppa Varno web site: www.zoppavarno.example\n",
     "Behälterarten\n"
     "\n"
     "Jedes Behälterprofil gehört zu einer Behälterart, etwa Topf, Schale, Korb oder Trog. "
     "Mit den Arten filtern Sie die Behälterliste der Übersicht und halten ähnliche Behälter beisammen.\n"
     "\n"
     "Art hinzufügen: Geben Sie eine neue Beschreibung ein, die noch keine andere Art hat, und "
     "klicken Sie auf Hinzufügen.\n"
     "Art ändern: Berichtigen Sie die Beschreibung und klicken Sie auf Ändern. Alle Behälter dieser "
     "Art zeigen sofort die neue Beschreibung.\n"
     "Art löschen: Nur eine Art, die kein Behälter verwendet, kann gelöscht werden. Die Zahl der "
     "Behälter dieser Art steht unter der Beschreibung.\n"
     "\n"
     "Weitere Hilfe finden Sie auf der Website von Zoppa Varno: www.zoppavarno.example\n"},
};

// Windows-1252 with CR LF line ends.
std::string stored(const char* utf8) {
  // A text that cannot be converted becomes an empty string, so its row is still written, with
  // nothing in that language.
  std::string text = runtime::fromQt(QString::fromUtf8(utf8)).value_or(std::string());
  std::string out;
  // Runs on the converted bytes, where each character is a single byte, so a \n byte can only be a
  // line end. The three bytes of "a\nb" become four.
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

}  // namespace

// Both languages share one row: English in mesage, German in omesage, with altlangno naming the
// second language.
std::vector<TableRow> helpTextRows() {
  std::vector<TableRow> rows;
  for (const HelpText& h : kHelpTexts)
    rows.push_back({{"callcode", xbase::Value(h.callcode)},
                    {"mesage", xbase::Value(stored(h.english))},
                    {"omesage", xbase::Value(stored(h.german))},
                    {"altlangno", xbase::Value(kGermanLanguageNo)}});
  return rows;
}

}  // namespace host
