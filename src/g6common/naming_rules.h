// The control-name rules of the fonts-and-colours operations. Every test is on
// the start of the control's name (its objectName); "lb_" alone is exact in
// letter case, the others compare without regard to case.
#pragma once

#include <QFont>
#include <QFontInfo>
#include <QString>

namespace g6common {

// "LBLFORMHEAD...": a screen heading, which keeps its own font size.
inline bool isFormHeading(const QString& name) { return name.startsWith("LBLFORMHEAD", Qt::CaseInsensitive); }
// "lb_..." (lower case exactly): keeps its own font size.
inline bool isFixedSizeLabel(const QString& name) { return name.startsWith("lb_", Qt::CaseSensitive); }
// A label "LB_..." gets the highlight background colour.
inline bool isHighlightLabel(const QString& name) { return name.startsWith("LB_", Qt::CaseInsensitive); }
// A text box "LBLCOLHEAD..." or "TB_..." (a column heading) gets the disabled background colour.
inline bool isColumnHeading(const QString& name) {
  return name.startsWith("LBLCOLHEAD", Qt::CaseInsensitive) || name.startsWith("TB_", Qt::CaseInsensitive);
}
// The font choosers of the preferences screen, which are left alone: a name
// contained in "_CBOFONTNAME1 Fsizesx cmdFontBold".
inline bool isFontChooser(const QString& name) {
  return !name.isEmpty() && QStringLiteral("_CBOFONTNAME1 Fsizesx cmdFontBold").contains(name, Qt::CaseInsensitive);
}
// "Courier New" is never replaced. On this system a control set in the fixed
// font stands for it (its columns line up), so a fixed-pitch font is kept too.
inline bool keepsFontName(const QFont& font) {
  return font.family().compare("Courier New", Qt::CaseInsensitive) == 0 || QFontInfo(font).fixedPitch();
}

}  // namespace g6common
