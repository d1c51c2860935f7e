// Builders of the type, material and container picking lists; see pick_lists.h.
#include "containers/pick_lists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>
#include <string_view>
#include <vector>

#include "containers/flat_key_map.h"
#include "containers/table_scope.h"
#include "xbase/table_file.h"
#include "containers/code_names.h"
#include "containers/field_text.h"

namespace containers {
namespace {

long long whole(double n) { return static_cast<long long>(std::llround(n)); }

}  // namespace

runtime::Array fillTypes(runtime::Runtime& rt) {
  DeletedSetting hidden(rt.data(), true);
  xbase::TableFile& file = rt.data().area("potTypes").file();
  const int fDe = file.fieldIndex("potTypeDe"), fNo = file.fieldIndex("potTypeNo");
  // Read in record order and sorted here by the upper-cased description:
  // the order the `potTypeDe` tag gives, equal names in record order,
  // without a seek through the tag for every type.
  struct TypeRow {
    std::string de;
    long long no;
    uint32_t recno;
  };
  std::vector<TypeRow> rows;
  std::string keys;   // the upper-cased descriptions, `width` a row
  const size_t width = fieldWidth(rt.data().area("potTypes"), "potTypeDe");
  file.forEachRecord([&](uint32_t recno, const std::string& record) {
    if (xbase::TableFile::isDeleted(record)) return true;
    const std::string_view de = file.textOf(record, fDe).substr(0, width);
    rows.push_back({std::string(de), whole(file.numberOf(record, fNo)), recno});
    keys.append(de).append(width - de.size(), ' ');
    return true;
  });
  keys = xbase::upperText(std::move(keys));
  const auto key = [&](size_t row) { return std::string_view(keys).substr(row * width, width); };
  std::vector<uint32_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });

  runtime::Array list(static_cast<int>(rows.size()) + 1, 3);
  list.at(1, 1) = xbase::Value("All");
  list.at(1, 2) = xbase::Value(0);
  list.at(1, 3) = xbase::Value(0);
  for (size_t i = 0; i < order.size(); ++i) {
    TypeRow& row = rows[order[i]];
    const int r = static_cast<int>(i) + 2;
    list.at(r, 1) = xbase::Value(std::move(row.de));
    list.at(r, 2) = xbase::Value(row.no);
    list.at(r, 3) = xbase::Value(row.recno);
  }
  return list;
}

runtime::Array fillMats(runtime::Runtime& rt) {
  DeletedSetting hidden(rt.data(), true);
  xbase::WorkArea& mats = rt.data().area("material");
  AreaPlace place(mats);
  std::vector<std::pair<std::string, long long>> rows;
  mats.setOrder("material");
  for (mats.goTop(); !mats.eof(); mats.skip())
    rows.emplace_back(mats.getString("material"), whole(mats.getNumber("matlcd")));
  runtime::Array list(static_cast<int>(rows.size()) + 1, 2);
  list.at(1, 1) = xbase::Value("All");
  list.at(1, 2) = xbase::Value(0);
  for (size_t i = 0; i < rows.size(); ++i) {
    list.at(static_cast<int>(i) + 2, 1) = xbase::Value(rows[i].first);
    list.at(static_cast<int>(i) + 2, 2) = xbase::Value(rows[i].second);
  }
  return list;
}

namespace {

// STR(n, 4): right-aligned in four places, "****" when it does not fit.
void appendStr4(std::string& out, long long n) {
  if (n > 9999 || n < -999) {
    out += "****";
    return;
  }
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(4 - static_cast<size_t>(end - digits), ' ').append(digits, end);
}

// PADR(LTRIM(STR(n)), 5).
void appendCode5(std::string& out, long long n) {
  char digits[24];
  const size_t len = std::min<size_t>(static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits), 5);
  out.append(digits, len).append(5 - len, ' ');
}

void appendBmRowText(std::string& out, long long qty, long long potcd, std::string_view potde,
                     std::string_view material, std::string_view typeDe) {
  appendStr4(out, qty);
  out += " x C#";
  appendCode5(out, potcd);
  out.append(1, ' ').append(potde).append(1, ' ').append(material).append(1, ' ').append(typeDe);
}

// The names of one lookup table that the listed containers refer to, kept
// at the field's stored width: slot 0 is the blank name (code 0, or a code
// without a record). A table no larger than the list is read whole once, in
// record order (the lowest live record of a code is the one a seek finds);
// a larger one is asked by seek, each code once.
class NameSlots {
 public:
  // `listed`: how many records the list reads.
  NameSlots(xbase::WorkArea& area, const char* order, const char* codeField, const char* field, size_t listed)
      : width_(fieldWidth(area, field)) {
    padded_.emplace_back(width_, ' ');
    xbase::TableFile& file = area.file();
    const int fCode = file.fieldIndex(codeField), fName = file.fieldIndex(field);
    if (fCode >= 0 && fName >= 0 && area.reccount() <= listed) readAll(file, fCode, fName);
    else names_.emplace(area, order, [this, field](const xbase::WorkArea& a) { return padTo(a.getString(field), width_); });
  }
  uint32_t slot(long long code) {
    if (code == 0) return 0;
    if (!names_) {
      const uint32_t* at = slots_.find(static_cast<uint64_t>(code));
      return at ? *at : 0;
    }
    auto [at, added] = slots_.tryEmplace(static_cast<uint64_t>(code));
    if (added) {
      const std::string& name = names_->name(code);
      if (!name.empty()) {
        *at = static_cast<uint32_t>(padded_.size());
        padded_.push_back(name);
      }
    }
    return *at;
  }
  const std::string& padded(uint32_t slot) const { return padded_[slot]; }
  size_t count() const { return padded_.size(); }

 private:
  void readAll(xbase::TableFile& file, int fCode, int fName) {
    file.forEachRecord([&](uint32_t, const std::string& record) {
      if (xbase::TableFile::isDeleted(record)) return true;
      const long long code = whole(file.numberOf(record, fCode));
      if (code == 0) return true;
      auto [at, added] = slots_.tryEmplace(static_cast<uint64_t>(code));
      if (added) {
        *at = static_cast<uint32_t>(padded_.size());
        padded_.push_back(padTo(std::string(file.textOf(record, fName)), width_));
      }
      return true;
    });
  }

  size_t width_;
  std::optional<CodeNames> names_;   // the lookups by seek, for a table larger than the list
  FlatKeyMap<uint32_t> slots_;       // by code
  std::vector<std::string> padded_;
};

// Where a row text holds the description: after STR(qty,4), " x C#" and
// the code in five places and a blank.
constexpr size_t kDescriptionAt = 15;

// Upper case of each Windows-1252 character, as UPPER() gives it.
const std::array<unsigned char, 256>& upperTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::string all(256, '\0');
    for (size_t c = 0; c < all.size(); ++c) all[c] = static_cast<char>(c);
    all = xbase::upperText(std::move(all));
    std::array<unsigned char, 256> t{};
    for (size_t c = 0; c < t.size(); ++c) t[c] = static_cast<unsigned char>(all[c]);
    return t;
  }();
  return table;
}

// Eight characters of `text` from `from` on, upper-cased, as one big-endian
// number (so that numbers order as the texts do); 0 past the end.
uint64_t upperChunk(std::string_view text, size_t from) {
  const auto& upper = upperTable();
  uint64_t n = 0;
  for (size_t i = from; i < from + 8; ++i)
    n = n << 8 | (i < text.size() ? upper[static_cast<unsigned char>(text[i])] : 0u);
  return n;
}

// A container's place while the list is sorted: the first chunks of its
// upper-cased description (taken while the record is read), a further chunk
// when those tie, its type's place among the type names, and its row (its
// place in record order among the listed containers).
struct SortEntry {
  static constexpr size_t kKept = 3;   // chunks taken while reading: 24 characters
  uint64_t kept[kKept];
  uint64_t further;
  uint32_t typePlace;
  uint32_t row;
};

// Calls `sorted(first, last)` for every run of entries with equal `key`.
template <class It, class Key, class Sorted>
void forEachRun(It first, It last, Key key, Sorted sorted) {
  while (first != last) {
    It end = std::find_if(first, last, [&](const auto& e) { return key(e) != key(*first); });
    if (end - first > 1) sorted(first, end);
    first = end;
  }
}

// Sorts entries by the upper-cased descriptions of their row texts, eight
// characters at a time: each time it compares them as one number and goes
// on to the next eight only within a run that ties, so that descriptions
// sharing a long beginning cost no more than others. Entries with equal
// descriptions follow by type place when `typeBreaksTies`, then in record order.
struct DescriptionSort {
  const std::vector<std::string>& texts;
  size_t width;
  bool typeBreaksTies;

  template <class It>
  void operator()(It first, It last, size_t chunk) const {
    if (chunk * 8 >= width) {
      std::sort(first, last, [this](const SortEntry& a, const SortEntry& b) {
        if (typeBreaksTies && a.typePlace != b.typePlace) return a.typePlace < b.typePlace;
        return a.row < b.row;
      });
      return;
    }
    auto key = [chunk](const SortEntry& e) { return chunk < SortEntry::kKept ? e.kept[chunk] : e.further; };
    if (chunk >= SortEntry::kKept)
      for (It e = first; e != last; ++e)
        e->further = upperChunk(std::string_view(texts[e->row]).substr(kDescriptionAt, width), chunk * 8);
    // Eight characters every entry shares (a common beginning) need no sort.
    if (std::all_of(first + 1, last, [&](const SortEntry& e) { return key(e) == key(*first); }))
      return (*this)(first, last, chunk + 1);
    std::sort(first, last, [&](const SortEntry& a, const SortEntry& b) { return key(a) < key(b); });
    forEachRun(first, last, key, [&](It runFirst, It runLast) { (*this)(runFirst, runLast, chunk + 1); });
  }
};

// Puts `rows` in the order of their type places, in place, with one
// counting pass and a swap per misplaced entry (no comparisons). Rows of one
// place are left in no particular order: the description sort puts them in
// theirs, ending ties in row order.
void sortByTypePlace(std::vector<SortEntry>& rows, size_t places) {
  std::vector<size_t> next(places + 1, 0);   // where the next entry of each place goes
  for (const SortEntry& e : rows) ++next[e.typePlace + 1];
  std::partial_sum(next.begin(), next.end(), next.begin());
  std::vector<size_t> end(next.begin() + 1, next.end());
  for (size_t place = 0; place < places; ++place)
    while (next[place] < end[place]) {
      SortEntry& e = rows[next[place]];
      if (e.typePlace == place) ++next[place];
      else std::swap(e, rows[next[e.typePlace]++]);
    }
}

}  // namespace

std::string bmRowText(long long qty, long long potcd, const std::string& potde,
                      const std::string& material, const std::string& typeDe) {
  std::string text;
  text.reserve(16 + potde.size() + material.size() + typeDe.size());
  appendBmRowText(text, qty, potcd, potde, material, typeDe);
  return text;
}

runtime::Array fillBm(runtime::Runtime& rt, const BmFilter& filter, BmOrder order) {
  xbase::Session& data = rt.data();
  DeletedSetting hidden(data, true);
  xbase::WorkArea& pots = data.area("pots");
  const size_t listed = pots.reccount();
  NameSlots types(data.area("potTypes"), "PotTypeNo", "potTypeNo", "potTypeDe", listed);
  NameSlots mats(data.area("material"), "MATLcd", "matlcd", "material", listed);
  const size_t deWidth = fieldWidth(pots, "potde");

  // One pass over the file in record order (records read in large chunks,
  // the deleted ones passed over): the row text and record number of every
  // listed container, and its type's name slot for the sort.
  std::vector<std::string> texts;
  std::vector<uint32_t> recnos;
  std::vector<SortEntry> rows;
  {
    xbase::TableFile& file = pots.file();
    const int fType = file.fieldIndex("potTypeNo"), fMat = file.fieldIndex("matlcd");
    const int fQty = file.fieldIndex("qty"), fCode = file.fieldIndex("potcd"), fDe = file.fieldIndex("potde");
    std::string padded;
    texts.reserve(file.recordCount());
    recnos.reserve(file.recordCount());
    rows.reserve(file.recordCount());
    file.forEachRecord([&](uint32_t recno, const std::string& record) {
      if (xbase::TableFile::isDeleted(record)) return true;
      const long long typeNo = whole(file.numberOf(record, fType)), matlcd = whole(file.numberOf(record, fMat));
      if (filter.potTypeNo != 0 && typeNo != filter.potTypeNo) return true;
      if (filter.matlcd != 0 && matlcd != filter.matlcd) return true;
      std::string_view de = file.textOf(record, fDe);
      if (de.size() != deWidth) de = padded = padTo(std::string(de), deWidth);
      const uint32_t type = types.slot(typeNo);
      const std::string& material = mats.padded(mats.slot(matlcd));
      std::string text;
      text.reserve(kDescriptionAt + deWidth + 2 + material.size() + types.padded(type).size());
      appendBmRowText(text, whole(file.numberOf(record, fQty)), whole(file.numberOf(record, fCode)), de, material,
                      types.padded(type));
      SortEntry entry{{}, 0, type, static_cast<uint32_t>(texts.size())};
      for (size_t k = 0; k < SortEntry::kKept; ++k) entry.kept[k] = k * 8 < deWidth ? upperChunk(de, k * 8) : 0;
      rows.push_back(entry);
      texts.push_back(std::move(text));
      recnos.push_back(recno);
      return true;
    });
  }
  if (rows.empty()) return noneBm();

  // The order: "Type x Alpha" is by the upper-cased type name, then the
  // upper-cased description, both at their full stored widths; "Alpha xType"
  // the other way round; equal keys stay in record order. The sort compares
  // each type's place among the upper-cased type names (equal names share a
  // place) and the descriptions in the row texts, rather than a key string
  // made for every row.
  std::vector<std::string> upTypes(types.count());
  for (uint32_t t = 0; t < types.count(); ++t) upTypes[t] = xbase::upperText(types.padded(t));
  std::vector<uint32_t> byName(types.count());
  std::iota(byName.begin(), byName.end(), 0u);
  std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) { return upTypes[a] < upTypes[b]; });
  std::vector<uint32_t> typePlace(types.count());
  for (size_t i = 0; i < byName.size(); ++i)
    typePlace[byName[i]] = i > 0 && upTypes[byName[i]] == upTypes[byName[i - 1]] ? typePlace[byName[i - 1]]
                                                                                : static_cast<uint32_t>(i);
  for (SortEntry& e : rows) e.typePlace = typePlace[e.typePlace];   // from the name's slot to its place

  DescriptionSort sort{texts, deWidth, order == BmOrder::AlphaType};
  if (order == BmOrder::TypeAlpha) {
    sortByTypePlace(rows, types.count());
    forEachRun(rows.begin(), rows.end(), [](const SortEntry& e) { return e.typePlace; },
               [&](auto first, auto last) { sort(first, last, 0); });
  } else {
    sort(rows.begin(), rows.end(), 0);
  }

  std::vector<xbase::Value> cells;
  cells.reserve(rows.size() * 2);
  for (const SortEntry& e : rows) {
    cells.emplace_back(std::move(texts[e.row]));
    cells.emplace_back(recnos[e.row]);
  }
  return runtime::Array(2, std::move(cells));
}

runtime::Array noneBm() {
  runtime::Array none(1, 2);
  none.at(1, 1) = xbase::Value("None");
  none.at(1, 2) = xbase::Value(kInitNo);
  return none;
}

bool isNoneRow(const runtime::Array& list, int row) {
  if (row < 1 || row > list.rows()) return false;
  return list.at(row, 2).asInt(-1) == kInitNo;
}

int countOfType(runtime::Runtime& rt, long long potTypeNo) {
  xbase::Session& data = rt.data();
  DeletedSetting hidden(data, true);
  data.exact = false;   // the type's part of the key finds its first container
  xbase::WorkArea& pots = data.area("pots");
  AreaPlace place(pots);
  pots.setOrder("PTYPXPCD");   // STR(potTypeNo,10)+STR(potcd,10)
  const int fType = pots.fieldIndex("potTypeNo");
  int n = 0;
  if (pots.seek(xbase::Value(str10(potTypeNo))))
    for (; !pots.eof() && whole(pots.get(fType).asNumber()) == potTypeNo; pots.skip()) ++n;
  return n;
}

}  // namespace containers
