// Tab-delimited text from a space-aligned list; see mktabfile.h.
#include "g6common/mktabfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "runtime/text.h"

namespace g6common {
namespace {

// Turns a space-aligned list into tab-delimited text in place. `mktabFile` reads the whole file,
// has `tabbedText` convert it in memory, and then replaces the file; every outcome ends in one
// message to the user. The conversion works on bytes, so characters other than spaces pass through
// unchanged.
constexpr const char* kCr = "\r";

void warn(runtime::Runtime& rt, const std::string& text) {
  rt.messages().show(text, "Warning", runtime::MsgIcon::Question);
}

void noFile(runtime::Runtime& rt) {
  warn(rt, std::string("Unable to make Tabbed file") + kCr + "txt File does not exist");
}

}  // namespace

TabbedText tabbedText(const std::string& text) {
  TabbedText out;
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return out;
  // Only the two ends of the whole text are trimmed, not each line: three spaces after a line
  // break still become a tab.
  const std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
  out.text.reserve(trimmed.size());
  for (size_t i = 0; i < trimmed.size();) {
    // The number of spaces starting at `i`, 0 on any other character. "Rose    12  cm" becomes
    // "Rose", a tab, "12  cm" with `blocks` 1: the run of four is replaced, the run of two is
    // kept.
    const size_t run = trimmed.find_first_not_of(' ', i) == std::string::npos
                           ? trimmed.size() - i
                           : trimmed.find_first_not_of(' ', i) - i;
    if (run >= 3) {
      out.text += '\t';
      ++out.blocks;
      i += run;
    } else if (run > 0) {
      out.text.append(trimmed, i, run);
      i += run;
    } else {
      out.text += trimmed[i++];
    }
  }
  return out;
}

void mktabFile(runtime::Runtime& rt, const std::string& fname) {
  const QString path = runtime::toQt(fname);
  QFile in(path);
  if (!QFileInfo(path).isFile()) return noFile(rt);
  if (!in.open(QIODevice::ReadOnly)) return warn(rt, "Cannot open or create output file");
  const QByteArray bytes = in.readAll();
  in.close();
  const TabbedText tabbed = tabbedText(bytes.toStdString());

  // Tested again because saving would otherwise create the file anew if it had disappeared since
  // it was read.
  if (!QFileInfo(path).isFile()) return noFile(rt);
  QSaveFile out(path);
  // The original is replaced only by `commit`; leaving earlier discards the temporary file.
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(tabbed.text.data(), static_cast<qint64>(tabbed.text.size())) !=
          static_cast<qint64>(tabbed.text.size()) ||
      !out.commit())
    return warn(rt, "Cannot open or create output file");
  rt.messages().show(std::string("Tab delimited txt file has been created") + kCr + "File is called:" + kCr + fname +
                         kCr + kCr + "More info:" + kCr + std::to_string(tabbed.blocks) +
                         " blocks of white space were removed",
                     "Information", runtime::MsgIcon::Question);
}

}  // namespace g6common
