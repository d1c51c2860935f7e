// Colours as the suite stores them: one number per colour, RGB(r,g,b) =
// r + g*256 + b*65536, and their Qt form.
#pragma once

#include <QColor>

namespace claslibs {

constexpr int rgbNumber(int r, int g, int b) { return r + g * 256 + b * 65536; }
inline QColor toQColor(int number) { return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff); }

// The month view's default colours.
inline constexpr int kWhite = rgbNumber(255, 255, 255);          // 16777215: calendar background
inline constexpr int kBlack = 0;                                 // the day numbers
inline constexpr int kLavender = rgbNumber(128, 128, 255);       // 16744576: caption, weekdays, overlays
inline constexpr int kOrange = rgbNumber(255, 128, 64);          // 4227327: the selected day

}  // namespace claslibs
