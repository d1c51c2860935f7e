// The help texts the program brings, in English and German: one `messages`
// row per help key that the screens use, written at first start. A screen
// that offers help adds its key and texts to the list in help_texts.cpp.
#pragma once

#include <vector>

#include "host/captions_data.h"

namespace host {

// The starting rows of `messages`.
std::vector<TableRow> helpTextRows();

}  // namespace host
