// German captions, the language row and the flag pictures; see captions_data.h.
#include "host/captions_data.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "host/help_texts.h"
#include "runtime/text.h"

namespace host {
namespace {

// One captioned control: its parent path and name as the caption walk gives
// them, the English caption as designed and the German one.
struct Caption {
  // Empty for the form's own title row. A control inside a group carries the group's name, which
  // keeps apart the two Option1 entries of GA100S43: one sits under OG1, the other under OGdates.
  const char* dadname;
  // In a title row this repeats the form code, so the title is stored like any other caption.
  const char* labelname;
  // An ampersand marks the letter after it as the access key, and a doubled one stands for a plain
  // ampersand, as in the Dates && Specimens option.
  const char* english;
  // Carries its own access keys, which need not be the English letters. They should stay distinct
  // within a screen: on GA628S02 the four Leeren buttons use L, e, r and n, and no other German
  // caption there takes one of these. Check the whole screen before moving an ampersand.
  const char* german;
  // False unless an entry gives a fifth value, as the GA100S11 title does. The flag changes
  // nothing here; it is only passed on into the canvary field of the row.
  bool canvary = false;   // the screen sets the caption itself while it runs
};

// Groups the captions by form, so that the form code is written once here and repeated into each
// row by captionRows.
struct ScreenCaptions {
  const char* formcd;
  std::vector<Caption> captions;
};

// The list is built on the first call and lives until the program ends, so the reference returned
// stays valid. The entries hold bare pointers, which is sound because they point to string
// literals; text built at run time would need another kind of member.
const std::vector<ScreenCaptions>& screens() {
  // The order of screens and captions here is the order of the rows produced. Each screen starts
  // with its title row, whose parent is empty. Form codes and control names are stored exactly as
  // spelled, including differences of case such as cmdclose on GA628S04 and cmdClose elsewhere.
  static const std::vector<ScreenCaptions> all{
      {"GA628S01",
       {{"", "GA628S01", "GA628S01 - Pots", "GA628S01 - Töpfe"},
        {"GA628S01", "lblPottypes", "Container Type", "Behälterart"},
        {"GA628S01", "cmdAll", "&All", "A&lle"},
        {"GA628S01", "lblMATS", "Material", "Material"},
        {"GA628S01", "OG1", "Display Order", "Reihenfolge"},
        {"OG1", "Option1", "T&ype x Alpha", "&Art x Alphabet"},
        {"OG1", "Option2", "Alp&ha xType", "Alp&habet x Art"},
        {"GA628S01", "cmdEdit2", "&Edit", "&Bearbeiten"},
        {"GA628S01", "lblBMindx", "Containers in this database", "Behälter in dieser Datenbank"},
        {"GA628S01", "lblHSTx", "Container History", "Verlauf des Behälters"},
        {"GA628S01", "PrevPot", "&<", "&<"},
        {"GA628S01", "NextPot", "&>", "&>"},
        {"GA628S01", "ADDnew", "ADD a &new Container", "&Neuen Behälter HINZUFÜGEN"},
        {"GA628S01", "cmdEDIT", "E&dit", "Bearb&eiten"},
        {"GA628S01", "PrintList", "&Print", "&Drucken"},
        {"GA628S01", "GetNewPhoto", "1. Find a Ph&oto", "1. F&oto suchen"},
        {"GA628S01", "cmdSAVEpic", "2. Sa&ve", "2. S&peichern"},
        {"GA628S01", "cmdCLEARpic", "&Clear", "En&tfernen"},
        {"GA628S01", "lblFind", "F&ind:", "S&uchen:"},
        {"GA628S01", "chkFree", "Only with &free items", "Nur mit &freien Stücken"},
        {"GA628S01", "cmdExport", "E&xport…", "E&xportieren…"},
        {"GA628S01", "cmdExportHST", "Expo&rt…", "Expo&rtieren…"},
        {"GA628S01", "cmdClose", "Clo&se", "&Schließen"},
        {"GA628S01", "cmdTutorial", "&Tutorial", "Anle&itung"}}},
      {"GA628S02",
       {{"", "GA628S02", "GA628S02  -  Working with Pot Profiles", "GA628S02  -  Topfprofile bearbeiten"},
        {"GA628S02", "lblPottypes", "Container Type", "Behälterart"},
        {"GA628S02", "lblPotde", "Description", "Beschreibung"},
        {"GA628S02", "lblPotSize", "Pot Size", "Topfgröße"},
        {"GA628S02", "lblColour", "Colour", "Farbe"},
        {"GA628S02", "cmdClearMATS", "&Clear", "&Leeren"},
        {"GA628S02", "lblMATS", "Material", "Material"},
        {"GA628S02", "chkYES", "&Yes", "&Ja"},
        {"GA628S02", "chkNO", "&No", "Ne&in"},
        {"GA628S02", "chkDontKnow", "Dont &know", "Weiß nic&ht"},
        {"GA628S02", "lblFrost", "Frostproof", "Frostfest"},
        {"GA628S02", "lblQty", "Quantity", "Anzahl"},
        {"GA628S02", "lblCost", "Total cost", "Gesamtkosten"},
        {"GA628S02", "cmdClearBuyDT", "C&lear", "L&eeren"},
        {"GA628S02", "lblBuyDT", "Buy Date", "Kaufdatum"},
        {"GA628S02", "cmdClearORIGS", "Cl&ear", "Lee&ren"},
        {"GA628S02", "lblORIGS", "Origin", "Herkunft"},
        {"GA628S02", "cmdGetSUPP", "&Get", "H&olen"},
        {"GA628S02", "cmdClearSUPP", "Clea&r", "Leere&n"},
        {"GA628S02", "cmdShowSUPP", "&+", "&+"},
        {"GA628S02", "lblSUPP", "Source", "Bezugsquelle"},
        {"GA628S02", "lblNotes", "Notes", "Notizen"},
        {"GA628S02", "lblInUse", "Currently in use:", "Zurzeit in Gebrauch:"},
        {"GA628S02", "xPhoto", "Print Ph&oto", "&Foto drucken"},
        {"OUToptions", "Option1", "Pre&view", "&Vorschau"},
        {"OUToptions", "Option2", "Pr&int", "Druc&ker"},
        {"GA628S02", "cmdPRINT", "&PRINT", "&DRUCKEN"},
        {"GA628S02", "ADD", "&Add", "Hin&zufügen"},
        {"GA628S02", "CHANGE", "Save C&hanges", "Änderungen s&peichern"},
        {"GA628S02", "DELETE", "&Delete", "Lös&chen"},
        {"GA628S02", "cmdClose", "Clo&se", "&Schließen"},
        {"GA628S02", "cmdTutorial", "&Tutorial", "&Anleitung"}}},
      {"GA628S05",
       {{"", "GA628S05", "GA628S05  -  Working with Container Types", "GA628S05  -  Behälterarten bearbeiten"},
        {"GA628S05", "lblPottypede", "Container Type", "Behälterart"},
        {"GA628S05", "ADD", "&Add", "Hin&zufügen"},
        {"GA628S05", "CHANGE", "C&hange", "Än&dern"},
        {"GA628S05", "DELETE", "&Delete", "Lös&chen"},
        {"GA628S05", "cmdClose", "Clo&se", "&Schließen"}}},
      {"GA100S43",
       {{"", "GA100S43", "GA100S43 - Container usage history", "GA100S43 - Nutzungsverlauf des Behälters"},
        {"GA100S43", "lblPotDe", "Container", "Behälter"},
        {"GA100S43", "lblHSTx", "Container History", "Verlauf des Behälters"},
        {"GA100S43", "cmdALL", "&ALL", "A&LLE"},
        {"GA100S43", "cmdNOW", "&NOW", "&JETZT"},
        {"OGdates", "Option1", "Dates &Only", "Nur Da&ten"},
        {"OGdates", "Option2", "&Dates && Specimens", "Daten && E&xemplare"},
        {"OG1", "Option1", "All &Items", "Alle Stüc&ke"},
        {"OG1", "Option2", "ONE It&em", "&EIN Stück"},
        {"GA100S43", "lblItemno", "Item No", "Stück Nr."},
        {"GA100S43", "cmdExport", "E&xport…", "Expo&rtieren…"},
        {"GA100S43", "cmdClose", "Clo&se", "&Schließen"},
        {"GA100S43", "cmdTutorial", "&Tutorial", "&Anleitung"}}},
      {"GA628S03",
       {{"", "GA628S03", "GA628S03  -  Working with Suppliers", "GA628S03  -  Bezugsquellen bearbeiten"},
        {"GA628S03", "cmdALL", "&ALL", "&ALLE"},
        {"GA628S03", "cmdGardeners", "&Gardeners", "&Gärtner"},
        {"GA628S03", "cmdSuppliers", "S&uppliers", "&Lieferanten"},
        {"GA628S03", "lblSrcs", "Suppliers and Gardeners", "Lieferanten und Gärtner"},
        {"GA628S03", "lblProfileTitle", "Profile Title", "Profilüberschrift", true},
        {"GA628S03", "applySO", "S&elect", "Aus&wählen"},
        {"GA628S03", "EditGR", "E&dit", "&Bearbeiten"},
        {"GA628S03", "wwGardener", "Add a Ga&rdener", "Gärtner &hinzufügen"},
        {"GA628S03", "wwSupplier", "Add a Su&pplier", "Lieferant hin&zufügen"},
        {"GA628S03", "ESC", "Clo&se", "&Schließen"}}},
      // The title and the name labels follow the profile code: the screen sets them.
      {"GA100S11",
       {{"", "GA100S11", "Work with Gardeners Profiles - GA100S11", "Gärtnerprofile bearbeiten - GA100S11", true},
        {"GA100S11", "txtFirstname", "First Name(s)", "Vorname(n)", true},
        {"GA100S11", "txtSurname", "Surname", "Nachname", true},
        {"GA100S11", "lbladdr1", "Address", "Anschrift"},
        {"GA100S11", "lbladdr2", "Address line 2", "Anschrift, Zeile 2"},
        {"GA100S11", "lbladdr3", "Town/City", "Ort/Stadt"},
        {"GA100S11", "lbladdr4", "Country", "Land"},
        {"GA100S11", "lblpostcode", "ZIP Code/Post Code", "Postleitzahl"},
        {"GA100S11", "lblphone", "Phone", "Telefon"},
        {"GA100S11", "lblfaxno", "Fax Number", "Faxnummer"},
        {"GA100S11", "lblemail", "E-mail", "E-Mail"},
        {"GA100S11", "lblwebaddr", "Web Site", "Website"},
        {"GA100S11", "lblwebsite", "Notes", "Notizen"},
        {"GA100S11", "maingr", "&Main Garden ", "&Hauptgarten "},
        {"GA100S11", "lblSpring", "Spring Begins", "Frühlingsbeginn"},
        {"GA100S11", "lblSpringHint", "The program uses the Day and the Month. The Year you select is not important.",
         "Das Programm verwendet Tag und Monat. Das gewählte Jahr spielt keine Rolle."},
        {"GA100S11", "ADD", "&Add", "Hin&zufügen"},
        {"GA100S11", "CHANGE", "Save C&hanges", "Änderungen s&peichern"},
        {"GA100S11", "DELETE", "&Delete", "Lös&chen"},
        {"GA100S11", "cmdClose", "Clo&se", "&Schließen"},
        {"GA100S11", "cmdTutorial", "&Tutorial", "&Anleitung"}}},
      {"GA000S01",
       {{"", "GA000S01", "Help Message  -  GA000S01", "Hilfetext  -  GA000S01"},
        {"GA000S01", "Command1", "&OK", "&OK"},
        {"GA000S01", "masterEdit", "&Save Changes", "Änderungen &speichern"},
        {"GA000S01", "cmdPRINT", "&Print", "Dr&ucken"},
        {"GA000S01", "cmdChange2", "Save C&hanges", "Än&derungen speichern"},
        {"GA000S01", "cmdCancel", "&Cancel", "&Abbrechen"}}},
      {"GA100S54",
       {{"", "GA100S54", "GA100S54- Memo field edit Screen", "GA100S54- Memofeld bearbeiten"},
        {"GA100S54", "lblfText", "Text", "Text"},
        {"GA100S54", "cmdOK", "&OK", "&OK"},
        {"GA100S54", "cmdgoogle", "&Google", "&Google"},
        {"GA100S54", "cmdClose", "Clo&se", "&Schließen"}}},
      {"GA100S33",
       {{"", "GA100S33", "GA100S33 - Searching the Internet for photos of",
         "GA100S33 - Suche im Internet nach Fotos von"},
        {"GA100S33", "lblgoogx", "Search Engine", "Suchmaschine"},
        {"GA100S33", "cmdSetGoogle", "Se&t", "&Festlegen"},
        {"GA100S33", "startagain", "Start &Again", "&Neu beginnen"},
        {"GA100S33", "BAKbutton", "&Back", "&Zurück"},
        {"GA100S33", "lblStatmsg", "URL", "URL", true},
        {"GA100S33", "AddURLtoSB", "&+", "&+"},
        {"GA100S33", "cmdSurfBord", "S&urf Board", "S&urfbrett"},
        {"GA100S33", "cmdClose", "Clo&se", "&Schließen"}}},
      {"SURFBORD",
       {{"", "SURFBORD", "SURFBOARD - Use this screen for Copy and Paste",
         "SURFBRETT - Hier können Sie Texte kopieren und einfügen"},
        {"SURFBORD", "lblSurfdata", "Surfboard text", "Text des Surfbretts"},
        {"SURFBORD", "chkLinks", "&Links Enabled", "&Links aktiv"},
        {"SURFBORD", "lblBottom", "Surfboard data is saved when you click the Close button",
         "Der Text wird gespeichert, wenn Sie auf Schließen klicken"},
        {"SURFBORD", "cmdPRINT", "&Print", "&Drucken"},
        {"SURFBORD", "cmdClose", "Clo&se", "&Schließen"}}},
      {"GA628S04",
       {{"", "GA628S04", "Pot Photos- GA628S04", "Topffotos- GA628S04"},
        {"GA628S04", "cmdclose", "Clo&se", "&Schließen"}}},
      {"GA000S00",
       {{"", "GA000S00", "System shutdown screen  -  GA000S00", "Programm wird beendet  -  GA000S00"},
        {"GA000S00", "cmdExit", "E&XIT", "&BEENDEN"},
        {"GA000S00", "Label1", "Please click the EXIT button", "Bitte klicken Sie auf BEENDEN"},
        {"GA000S00", "Label2", "(Data files are safe)", "(Die Datendateien sind sicher)"},
        {"GA000S00", "Label3", "and start again", "und starten Sie neu"}}},
  };
  return all;
}

// Takes a caption from the UTF-8 of the source to the text that fromQt produces. The detour
// through QString is needed because an umlaut is more than one byte in UTF-8: Töpfe is six bytes
// but five characters.
std::string cp1252(const char* utf8) {
  const QString text = QString::fromUtf8(utf8);
  // When fromQt gives no value, the result is an empty string and no error is raised, so a new
  // caption with an unusual character should be checked in the finished row.
  return runtime::fromQt(text).value_or(std::string());
}

// Flattens the nested list into one row per caption. GA628S04 has two captions and so yields two
// rows, both with that formcd: the title with an empty dadname, then cmdclose with GA628S04 as its
// dadname.
std::vector<TableRow> captionRows() {
  std::vector<TableRow> rows;
  // Only the two caption texts go through cp1252; the form codes and control names are plain ASCII
  // and need no conversion. Each row gets the same altlangno, which ties the captions to the
  // German row of the language table.
  for (const ScreenCaptions& screen : screens())
    for (const Caption& c : screen.captions)
      rows.push_back({{"formcd", xbase::Value(screen.formcd)},
                      {"dadname", xbase::Value(c.dadname)},
                      {"labelname", xbase::Value(c.labelname)},
                      {"ecaption", xbase::Value(cp1252(c.english))},
                      {"ocaption", xbase::Value(cp1252(c.german))},
                      {"canvary", xbase::Value(c.canvary)},
                      {"altlangno", xbase::Value(kGermanLanguageNo)}});
  return rows;
}

// PNG bytes of a flag drawn in horizontal or vertical bands, or of the cross
// flag of England.
std::string png(const QImage& image) {
  // Must be declared before the buffer, which writes into this array through a pointer and does
  // not own it.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file name whose suffix could tell it.
  image.save(&buffer, "PNG");
  // The string is made from the array's full length, so the zero bytes that a PNG contains do not
  // cut it short. It holds binary data, not text, and must not go through cp1252.
  return bytes.toStdString();
}

std::string englishFlag() {
  // The format has no transparency, so each pixel needs a colour of its own.
  QImage flag(60, 36, QImage::Format_RGB32);
  // A new QImage starts with undefined pixels; without this fill the four corners around the cross
  // would hold leftover memory.
  flag.fill(Qt::white);
  QPainter p(&flag);
  const QColor red(0xce, 0x11, 0x24);
  // The upright bar is centred: (60 - 8) / 2 = 26, so it covers columns 26 to 33.
  p.fillRect(26, 0, 8, 36, red);
  // The crossbar is centred the same way: (36 - 8) / 2 = 14, so it covers rows 14 to 21. Both bars
  // are 8 pixels thick; a new size for the image means working out both offsets again.
  p.fillRect(0, 14, 60, 8, red);
  return png(flag);
}

std::string germanFlag() {
  // No fill is needed here, because the three bands below cover the whole image: 3 x 12 = 36 rows,
  // each 60 pixels wide. Lower bands or a taller image would leave undefined pixels showing.
  QImage flag(60, 36, QImage::Format_RGB32);
  QPainter p(&flag);
  p.fillRect(0, 0, 60, 12, QColor(0, 0, 0));
  // Each band starts where the one above ends, at rows 0, 12 and 24, so there is neither a gap nor
  // an overlap.
  p.fillRect(0, 12, 60, 12, QColor(0xdd, 0, 0));
  p.fillRect(0, 24, 60, 12, QColor(0xff, 0xce, 0));
  return png(flag);
}

}  // namespace

// Picks the starting rows by table name and builds them afresh on each call, so a caller owns what
// it gets. The captions come from the list in screens(), the messages from helpTextRows, and the
// language and flag rows are put together in place. The name is compared exactly, so Captions with
// a capital letter matches nothing.
std::vector<TableRow> languageStartingRows(const std::string& table) {
  if (table == "captions") return captionRows();
  if (table == "messages") return helpTextRows();
  // A single row, for German. Its altlangno is the constant that captionRows puts into each
  // caption row, so the two must change together. The pending message holds an umlaut and
  // therefore goes through cp1252, while Deutsch is plain ASCII.
  if (table == "language")
    return {{{"altlangno", xbase::Value(kGermanLanguageNo)},
             {"olangname", xbase::Value("Deutsch")},
             {"pendingmsg", xbase::Value(cp1252("Die Übersetzung folgt."))}}};
  // One row per flag, each drawn and encoded when asked for, so no picture files are needed. The
  // PNG bytes travel as a string value.
  if (table == "flags")
    return {{{"flagno", xbase::Value(kEnglishFlagNo)}, {"flagstrpic", xbase::Value(englishFlag())}},
            {{"flagno", xbase::Value(kGermanFlagNo)}, {"flagstrpic", xbase::Value(germanFlag())}}};
  // An unknown table name gives an empty list and no error, so a misspelt name looks just like a
  // table without starting rows.
  return {};
}

}  // namespace host
