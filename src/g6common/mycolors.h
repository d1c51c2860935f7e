// The colour scheme of `mycolors` (per-computer table, index order
// `schemeno`); only scheme 1 is used. Each colour is a red, green, blue triple.
#pragma once

#include <QColor>
#include <optional>

#include "runtime/runtime.h"

namespace g6common {

struct ColourScheme {
  QColor screen;      // r1 g1 b1: the screen background
  QColor listItems;   // r2 g2 b2: the item background of list boxes
  QColor highlight;   // r3 g3 b3: disabled column-heading text boxes and highlighted labels
  QColor pages;       // r4 g4 b4: pages of page frames
};

// Scheme 1, read from `mycolors` in the current folder (opened shared and
// closed again); nullopt when the scheme is missing.
std::optional<ColourScheme> colourScheme(runtime::Runtime& rt);

}  // namespace g6common
