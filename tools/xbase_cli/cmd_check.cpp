// `xbase check FILE`: the table's structure, every record's fields and memo
// references, and every tag of the structural index against the table (pages
// sound, keys in order, one entry per record that belongs in the tag, each key
// equal to its expression's value for that record). Prints one line per
// problem; exit code 1 when there is any.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include <strings.h>

#include "xbase/cdx_index.h"
#include "xbase/dbf_format.h"
#include "xbase/error.h"
#include "xbase/keys.h"
#include "xbase/table_file.h"
#include "xbase_cli/area_context.h"
#include "xbase_cli/cli_internal.h"
#include "xbase_cli/dbf_header.h"

namespace xbase_cli {
namespace {

struct Problems {
  std::ostream& out;
  long count = 0;
  void add(const std::string& what) {
    ++count;
    out << "problem: " << what << "\n";
  }
};

std::string describeError(const xbase::Error& e) {
  return "error " + std::to_string(e.number()) + ": " + e.what();
}

void checkStructure(const RawHeader& h, Problems& p) {
  int sum = 1;
  namespace dbf = xbase::dbf;
  size_t expectedHeader = dbf::kHeaderSize + dbf::kDescriptorSize * h.fields.size() + 1;
  if (dbf::isVfp(h.version)) expectedHeader += dbf::kBacklinkSize;
  for (const auto& f : h.fields) sum += f.length;
  if (!h.terminatorFound) p.add("the field descriptors have no 0x0D terminator before the header length");
  if (h.fields.empty()) p.add("the table has no fields");
  if (h.headerLength < expectedHeader)
    p.add("header length " + std::to_string(h.headerLength) + " is less than the " + std::to_string(expectedHeader) +
          " bytes the field descriptors need");
  if (sum != h.recordLength)
    p.add("record length " + std::to_string(h.recordLength) + " differs from the field widths' sum plus one (" +
          std::to_string(sum) + ")");
  uint64_t present = h.recordsPresent();
  if (h.recordCount > present)
    p.add("the header counts " + std::to_string(h.recordCount) + " records but the file holds " +
          std::to_string(present) + " (truncated)");
  else if (h.recordCount < present)
    p.add("the file holds " + std::to_string(present) + " whole records after the " +
          std::to_string(h.recordCount) + " the header counts (an interrupted append?)");
}

// Checks the memo pointers of every record against the memo file, reading the
// raw records, so a pointer the engine would refuse is named with its record.
void checkMemoReferences(const std::string& path, const RawHeader& h, Problems& p) {
  std::vector<size_t> memoFields;
  for (size_t i = 0; i < h.fields.size(); ++i)
    if (std::strchr("MGPW", h.fields[i].type) && h.fields[i].type) memoFields.push_back(i);
  if (memoFields.empty() || h.recordLength == 0) return;
  bool dbt = h.version == 0x83;
  std::string memoPath = findCompanion(path, {dbt ? ".dbt" : ".fpt"});
  if (memoPath.empty()) {
    p.add("the memo file is missing");
    return;
  }
  MemoHeader m;
  try {
    m = readMemoHeader(memoPath, dbt);
  } catch (const std::exception& e) {
    p.add(e.what());
    return;
  }
  if (m.blockSize == 0) {
    p.add("the memo file's block size is 0");
    return;
  }
  uint32_t firstBlock = dbt ? 1 : (512 + m.blockSize - 1) / m.blockSize;
  std::vector<uint32_t> offsets;
  uint32_t off = 1;
  for (const auto& f : h.fields) {
    offsets.push_back(off);
    off += static_cast<uint32_t>(f.length);
  }
  std::ifstream table(path, std::ios::binary), memo(memoPath, std::ios::binary);
  table.seekg(h.headerLength);
  uint64_t n = std::min<uint64_t>(h.recordCount, h.recordsPresent());
  std::string rec(h.recordLength, '\0');
  long reported = 0;
  for (uint64_t r = 1; r <= n && table.read(rec.data(), h.recordLength); ++r) {
    for (size_t fi : memoFields) {
      const RawField& f = h.fields[fi];
      if (offsets[fi] + f.length > rec.size()) continue;
      const char* q = rec.data() + offsets[fi];
      uint64_t block = 0;
      if (f.length == 4) {
        block = xbase::dbf::getU32(q);
      } else {
        std::string t(q, static_cast<size_t>(f.length));
        size_t b = t.find_first_not_of(' ');
        if (b == std::string::npos) continue;
        t = t.substr(b);
        if (t.find_first_not_of("0123456789") != std::string::npos) {
          if (++reported <= 50) p.add("record " + std::to_string(r) + ", " + f.name + ": memo pointer \"" + t + "\" is not a number");
          continue;
        }
        block = std::stoull(t);
      }
      if (block == 0) continue;
      std::string why;
      uint64_t at = block * m.blockSize;
      if (block < firstBlock) {
        why = "points into the memo header";
      } else if (at + (dbt ? 1 : 8) > m.fileSize) {
        why = "points past the end of the memo file";
      } else if (!dbt) {
        unsigned char bh[8];
        memo.clear();
        memo.seekg(static_cast<std::streamoff>(at));
        memo.read(reinterpret_cast<char*>(bh), 8);
        uint64_t len = xbase::dbf::getU32BE(bh + 4);
        uint32_t type = xbase::dbf::getU32BE(bh);
        if (type > 2) why = "block " + std::to_string(block) + " has type " + std::to_string(type);
        else if (at + 8 + len > m.fileSize) why = "memo of " + std::to_string(len) + " bytes runs past the end of the memo file";
      }
      if (!why.empty() && ++reported <= 50)
        p.add("record " + std::to_string(r) + ", " + f.name + ": memo block " + std::to_string(block) + " " + why);
    }
  }
  if (reported > 50) p.add(std::to_string(reported - 50) + " more memo problems not listed");
}

struct ExpectedTag {
  xbase::TagSpec spec;
  xbase::KeyFormat format;
  std::vector<xbase::IndexEntry> entries;  // every record that belongs in the tag, sorted
};

// Reads every record through the engine: every field must decode, and each
// tag's expected entries are computed from the records.
std::vector<ExpectedTag> checkRecords(xbase::WorkArea& area, Problems& p) {
  AreaContext ctx(area);
  struct Compiled {
    xbase::ExpressionPtr key, filter;
  };
  std::vector<ExpectedTag> tags;
  std::vector<Compiled> compiled;
  for (const auto& spec : area.tags()) {
    try {
      Compiled c{xbase::Expression::compile(spec.expression),
                 spec.forExpression.empty() ? nullptr : xbase::Expression::compile(spec.forExpression)};
      area.goTop();
      ExpectedTag t{spec, c.key->keyFormat(ctx), {}};
      tags.push_back(std::move(t));
      compiled.push_back(c);
    } catch (const xbase::Error& e) {
      p.add("tag " + spec.name + ": " + describeError(e));
    }
  }
  long reported = 0;
  uint32_t count = area.reccount();
  for (uint32_t r = 1; r <= count; ++r) {
    try {
      area.go(r);
    } catch (const xbase::Error& e) {
      p.add("record " + std::to_string(r) + ": " + describeError(e));
      break;
    }
    for (int i = 0; i < static_cast<int>(area.fields().size()); ++i) {
      try {
        area.get(i);
      } catch (const xbase::Error& e) {
        if (++reported <= 50) p.add("record " + std::to_string(r) + ", " + area.fields()[i].name + ": " + describeError(e));
      }
    }
    for (size_t t = 0; t < tags.size(); ++t) {
      try {
        if (compiled[t].filter && !compiled[t].filter->evaluate(ctx).asLogical()) continue;
        tags[t].entries.push_back({xbase::encodeKey(compiled[t].key->evaluate(ctx), tags[t].format), r});
      } catch (const xbase::Error& e) {
        if (++reported <= 50) p.add("record " + std::to_string(r) + ", tag " + tags[t].spec.name + ": " + describeError(e));
      }
    }
  }
  if (reported > 50) p.add(std::to_string(reported - 50) + " more record problems not listed");
  for (auto& t : tags) std::sort(t.entries.begin(), t.entries.end());
  return tags;
}

std::string recnoText(const xbase::IndexEntry& e) { return "record " + std::to_string(e.recno); }

void compareTag(xbase::OrderStore& store, const ExpectedTag& want, Problems& p) {
  const std::string name = "tag " + want.spec.name;
  std::vector<xbase::IndexEntry> have;
  std::optional<xbase::IndexEntry> e = store.first();
  size_t guard = want.entries.size() * 2 + 16;
  for (; e && have.size() < guard; e = store.next(*e)) {
    if (!have.empty() && !(have.back() < *e)) {
      p.add(name + ": entries out of order at " + recnoText(*e));
      return;
    }
    have.push_back(*e);
  }
  if (e) {
    p.add(name + ": more entries than the table has records (a loop?)");
    return;
  }
  if (want.spec.unique) {
    // One entry per distinct key, each on a record that has that key.
    std::map<std::string, std::set<uint32_t>> byKey;
    for (const auto& w : want.entries) byKey[w.key].insert(w.recno);
    std::set<std::string> seen;
    for (const auto& h : have) {
      auto it = byKey.find(h.key);
      if (!seen.insert(h.key).second) p.add(name + ": key of " + recnoText(h) + " appears twice in a unique tag");
      else if (it == byKey.end() || !it->second.count(h.recno))
        p.add(name + ": the key of " + recnoText(h) + " does not match its record");
    }
    for (const auto& [key, recs] : byKey)
      if (!seen.count(key)) p.add(name + ": no entry for the key of record " + std::to_string(*recs.begin()));
    return;
  }
  long reported = 0;
  std::vector<xbase::IndexEntry> missing, extra;
  std::set_difference(want.entries.begin(), want.entries.end(), have.begin(), have.end(), std::back_inserter(missing));
  std::set_difference(have.begin(), have.end(), want.entries.begin(), want.entries.end(), std::back_inserter(extra));
  for (const auto& m : missing)
    if (++reported <= 20) p.add(name + ": " + recnoText(m) + " is missing or has a wrong key");
  for (const auto& x : extra)
    if (++reported <= 20) p.add(name + ": an entry for " + recnoText(x) + " does not match the record");
  if (reported > 20) p.add(name + ": " + std::to_string(reported - 20) + " more differences not listed");
}

void checkIndex(const std::string& cdxPath, const std::vector<ExpectedTag>& tags, Problems& p) {
  std::map<std::string, const ExpectedTag*> byName;
  for (const auto& t : tags) byName[t.spec.name] = &t;
  auto resolve = [&](const xbase::TagSpec& spec, bool& supported) {
    for (const auto& t : tags)
      if (strcasecmp(t.spec.name.c_str(), spec.name.c_str()) == 0) return t.format;
    supported = false;
    return xbase::KeyFormat{};
  };
  std::unique_ptr<xbase::CdxIndex> cdx;
  try {
    cdx = xbase::CdxIndex::open(cdxPath, true, resolve);
  } catch (const xbase::Error& e) {
    p.add(describeError(e));
    return;
  }
  for (const auto& problem : cdx->check()) p.add(problem);
  for (const auto& t : tags) {
    xbase::OrderStore* store = cdx->tag(t.spec.name);
    if (!store) {
      p.add("tag " + t.spec.name + " is listed but cannot be found in " + cdxPath);
      continue;
    }
    try {
      compareTag(*store, t, p);
    } catch (const xbase::Error& e) {
      p.add("tag " + t.spec.name + ": " + describeError(e));
    }
  }
}

}  // namespace

int cmdCheck(const Arguments& a, std::ostream& out, std::ostream&) {
  std::string path = resolveTablePath(a.positional[0]);
  Problems p{out};
  RawHeader h;
  try {
    h = readRawHeader(path);
  } catch (const std::runtime_error&) {
    xbase::Session probe;  // names the error: not found, access denied, ...
    openTable(probe, path, xbase::OpenMode::ReadOnly);
    throw;
  }
  checkStructure(h, p);
  checkMemoReferences(path, h, p);
  std::vector<ExpectedTag> tags;
  {
    xbase::Session session;
    try {
      xbase::WorkArea& area = openTable(session, path, xbase::OpenMode::ReadOnly);
      tags = checkRecords(area, p);
      for (const auto& problem : area.file().check()) p.add(problem);
    } catch (const xbase::Error& e) {
      if (e.number() == xbase::kFileNotFound || e.number() == xbase::kInvalidPath ||
          e.number() == xbase::kAccessDenied)
        throw;
      p.add("the table does not open: " + describeError(e));
    }
  }
  if ((h.tableFlags & xbase::dbf::kFlagCdx) && !tags.empty()) {
    std::string cdx = findCompanion(path, {".cdx"});
    if (cdx.empty()) p.add("the structural index file is missing");
    else checkIndex(cdx, tags, p);
  }
  if (p.count == 0) {
    out << path << ": no problems found (" << h.recordCount << " records, " << tags.size() << " tags)\n";
    return kExitOk;
  }
  out << path << ": " << p.count << " problem" << (p.count == 1 ? "" : "s") << " found\n";
  return kExitProblems;
}

}  // namespace xbase_cli
