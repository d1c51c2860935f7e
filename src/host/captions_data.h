// The second language the program brings: German captions for every screen,
// the `language` row and the two flag pictures, written at first start into
// the per-computer tables `captions`, `language` and `flags`, with the help
// texts of `messages`.
//
// A new screen adds its captions as one more entry of the list of screens in
// captions_data.cpp; the host's tests walk every screen and fail for a captioned
// control without a row.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "xbase/value.h"

namespace host {

using TableRow = std::vector<std::pair<std::string, xbase::Value>>;

// The language number of German in `language` and `captions`, and the flag
// numbers of the English and the German flag in `flags`.
constexpr int kGermanLanguageNo = 1;
constexpr int kEnglishFlagNo = 1;
constexpr int kGermanFlagNo = 2;

// The starting rows of `captions`, `language`, `flags` or `messages` (the help
// texts, help_texts.h); none for any other table.
std::vector<TableRow> languageStartingRows(const std::string& table);

}  // namespace host
