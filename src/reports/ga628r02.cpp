// The container profile printouts and MYUDF; see ga628r02.h.
#include "reports/ga628r02.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "runtime/report_source.h"
#include "runtime/text.h"

namespace reports {
namespace {

using namespace runtime::report;

constexpr const char* kJpgTemp = "JPGTEMP";

// A stored text with trailing blanks and line ends cut and runs of blanks made
// one (the source name holds the first name with its padding before the surname).
std::string squeezed(const xbase::Value& value) {
  std::string out;
  for (char c : value.asString()) {
    // Testing for an empty result also drops leading blanks: "  Ann    Lee" becomes "Ann Lee".
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// One row of the profile's head: it names a field of the record or, with the field left empty,
// brings an expression that forms the value.
struct Line {
  const char* label;
  std::string field;
  int decimals = -1;
  Expression expression = {};
};

Layout build(const char* name, bool withPhoto) {
  Layout l;
  l.name = name;
  l.orientation = Orientation::Portrait;
  l.marginLeft = l.marginRight = 15;
  l.marginTop = l.marginBottom = 12;

  l.title.height = 14;
  l.title.items.push_back(textItem("Container Profile", 0, 0, 120, 9, Font{"DejaVu Sans", 16, true}));
  l.title.items.push_back(dateItem(130, 2, 50, Align::Right));
  Item rule;
  rule.kind = Item::Kind::Line;
  rule.y = 12;
  rule.width = 180;
  l.title.items.push_back(rule);

  const std::vector<Line> lines = {
      {"Container code", {}, -1, [](const ReportSource& r, const PageContext&) {
         return "C#" + valueText(r.value("potcd"), 0, xbase::DateFormat::British);
       }},
      {"Description", "potde"},
      {"Container Type", "pottypede"},
      {"Material", "material"},
      {"Quantity", "qty"},
      {"Total cost", "cost", 2},
      {"Buy Date", "buydt"},
      {"Frostproof", "cfrostproo"},
      {"Origin", "origin"},
      {"Source", {}, -1, [](const ReportSource& r, const PageContext&) { return squeezed(r.value("suppname")); }},
  };
  Band head;
  // Beside a photo the values end at 36 + 70 = 106, short of the photo's left edge at 110; without
  // one they may run to 176 of the 180 mm.
  const double valueWidth = withPhoto ? 70 : 140;
  const double lineHeight = 6.5;
  double y = 0;
  for (const Line& line : lines) {
    head.items.push_back(textItem(line.label, 0, y, 34, 5, boldFont()));
    Item value = fieldItem(line.field, 36, y, valueWidth, 5);
    value.decimals = line.decimals;
    value.expression = line.expression;
    head.items.push_back(value);
    y += lineHeight;
  }
  if (withPhoto) {
    Item photo;
    photo.kind = Item::Kind::Image;
    // Ten rows of 6.5 make y = 65, so the photo is 63.5 high and ends level with the last row,
    // which starts at 58.5 and is 5 high. Adding a row makes the photo taller.
    photo.x = 110, photo.y = 0, photo.width = 70, photo.height = y - 1.5;
    photo.expression = [](const ReportSource& r, const PageContext&) {
      // Evaluating this item writes the picture to disk and yields its path, so the file must stay
      // until the report has been drawn.
      return MYUDF(r.value("filename").asString(), r.value("MemoBin").asString());
    };
    head.items.push_back(photo);
  }
  // The two memo texts grow downward; each has a band of its own so that a
  // long size pushes the notes down: the profile's head with the size is the
  // header of a group per container, the notes are the detail band.
  auto memo = [](Band& band, double top, const char* label, const char* field) {
    band.items.push_back(textItem(label, 0, top, 34, 5, boldFont()));
    Item text = fieldItem(field, 36, top, 144, 5);
    text.wrap = text.stretch = true;
    band.items.push_back(text);
    // The band ends 7 below the top of its memo: the size starts at 68, which makes the head 75
    // high. A memo therefore has to be the last item added to its band.
    band.height = top + 7;
  };
  memo(head, y + 3, "Pot Size", "potsize");
  memo(l.detail, 0, "Notes", "notes");
  Group profile;
  profile.keyField = "potcd";
  // The head is moved away here, so everything that belongs in it must have been added before.
  profile.header = std::move(head);
  l.groups.push_back(std::move(profile));

  l.pageFooter.height = 7;
  l.pageFooter.items.push_back(textItem(name, 0, 2, 40, 4, Font{"DejaVu Sans", 7}));
  l.pageFooter.items.push_back(pageNumberItem(130, 2, 50));
  return l;
}

bool leavesFolder(const std::string& name) {
  // The explicit length 3 puts the NUL into the set of refused characters; as a plain literal the
  // text would end before it. A name like "../a.jpg" is refused for its slash.
  return name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
}

}  // namespace

const Layout& ga628r01Profile() {
  static const Layout layout = build("GA628R01", false);
  return layout;
}

const Layout& ga628r02() {
  static const Layout layout = build("GA628R02", true);
  return layout;
}

std::string jpgTempFolder() { return (QDir::currentPath() + "/" + kJpgTemp).toStdString(); }

bool jpgTempUsable() {
  const QFileInfo info(QDir::current().filePath(kJpgTemp));
  // The link test comes first because exists() and isDir() follow links: a dangling link would
  // pass as a missing folder. A folder that is really missing is fine, as MYUDF creates it.
  if (info.isSymLink()) return false;
  return !info.exists() || info.isDir();
}

// Meant to be asked before printing: MYUDF meets the same condition with an empty path and no
// message.
bool checkJpgTemp(runtime::MessageService& messages) {
  if (jpgTempUsable()) return true;
  messages.show("The photo cannot be printed: JPGTEMP in the program's home folder is not a real folder "
                "but a link or a file.\n\nThe program writes and removes the "
                    "photos it prints only in a real folder JPGTEMP inside its home folder. Remove or rename "
                    "JPGTEMP there and print again.",
                "Warning", runtime::MsgIcon::Exclamation);
  return false;
}

std::string MYUDF(const std::string& fileName, const std::string& bytes) {
  // The folder is tested again for each photo, since it may have changed since checkJpgTemp.
  if (leavesFolder(fileName) || !jpgTempUsable()) return {};
  QDir current = QDir::current();
  if (!current.exists(kJpgTemp) && !current.mkdir(kJpgTemp)) return {};
  const QString path = current.filePath(QString(kJpgTemp) + "/" + runtime::toQt(fileName));
  QFileInfo existing(path);
  // isSymLink catches a dangling link, for which exists() is false. Removing a link deletes the
  // link itself and leaves its target alone.
  if ((existing.exists() || existing.isSymLink()) && !QFile::remove(path)) return {};
  QFile file(path);
  // NewOnly makes the open fail if something has taken the name since the removal, so the bytes go
  // only into a file created here.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return {};
  const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  file.close();
  if (written != static_cast<qint64>(bytes.size())) return {};
  // The path is relative, so it holds only while the current folder stays the same.
  return std::string("./") + kJpgTemp + "/" + fileName;
}

void removeJpgTempFiles() {
  QDir dir(QDir::current().filePath(kJpgTemp));
  if (!jpgTempUsable() || !dir.exists()) return;
  // System brings in dangling links as well, and Hidden names with a leading dot; subfolders are
  // left alone. The pattern ignores letter case, so IMG.JPG goes too.
  for (const QFileInfo& file : dir.entryInfoList({"*.jpg"}, QDir::Files | QDir::System | QDir::Hidden))
    QFile::remove(file.filePath());
}

}  // namespace reports
