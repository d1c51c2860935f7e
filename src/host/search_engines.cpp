// The starting search engines; see search_engines.h.
#include "host/search_engines.h"

namespace host {

std::vector<StartingRow> searchEngineRows() {
  using xbase::Value;
  // Rows need not name the same columns: only the first sets `main`, and the last three have no
  // `sebit2`. Searching for "pots" with the first row puts the word between both parts, ending in
  // "?q=pots&ia=images".
  return {{{"serchengin", Value("DuckDuckGo")}, {"sebit1", Value("https://duckduckgo.com/?q=")},
           {"sebit2", Value("&ia=images")}, {"main", Value(true)}},
          {{"serchengin", Value("Google")}, {"sebit1", Value("https://www.google.com/search?q=")},
           {"sebit2", Value("&tbm=isch")}},
          {{"serchengin", Value("Bing")}, {"sebit1", Value("https://www.bing.com/images/search?q=")}},
          {{"serchengin", Value("RHS Plant Finder")},
           {"sebit1", Value("https://www.rhs.org.uk/plants/search-results?query=")}},
          {{"serchengin", Value("Wikipedia")}, {"sebit1", Value("https://en.wikipedia.org/w/index.php?search=")}}};
}

}  // namespace host
