// One fuzz input run through the engine's file parsers, shared by the libFuzzer
// targets (fuzz_*.cpp) and by the tests that replay their corpora
// (tests/xbase/robust_*.cpp). Every function writes the input into files in
// `dir`, opens them through the public Session API and touches everything the
// parsers can reach. An xbase::Error is the expected answer to a malformed
// file; anything else (a crash, a sanitizer report, another exception) is a bug.
//
//   replayDbf  the input is a whole .dbf (a small valid .fpt sits next to it)
//   replayFpt  the input is the .fpt of a fixed table whose memo pointers
//              reach blocks 0..40 and a few far ones
//   replayCdx  the input is the .cdx of a fixed table (NAME C(10), NUM N(6),
//              DT D, OK L) that says it has a structural index
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "xbase/cdx_index.h"
#include "xbase/error.h"
#include "xbase/session.h"

namespace fuzzinputs {

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void putLe(std::string& s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void putBe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

struct RawFieldDef {
  const char* name;
  char type;
  int length;
  int decimals;
  uint8_t flags;
};

// A 0x30 table built byte by byte, so the fixture does not depend on the
// writer under test. `records` are the record bodies without the deletion flag.
inline std::string rawTable(const std::vector<RawFieldDef>& fields, const std::vector<std::string>& records,
                            uint8_t tableFlags) {
  int recordLength = 1;
  for (const auto& f : fields) recordLength += f.length;
  size_t headerLength = 32 + 32 * fields.size() + 1 + 263;
  std::string s(headerLength, '\0');
  s[0] = 0x30;
  s[1] = 26;
  s[2] = 12;
  s[3] = 20;
  putLe(s, 4, static_cast<uint32_t>(records.size()), 4);
  putLe(s, 8, static_cast<uint32_t>(headerLength), 2);
  putLe(s, 10, static_cast<uint32_t>(recordLength), 2);
  s[28] = static_cast<char>(tableFlags);
  s[29] = 0x03;
  int offset = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    size_t d = 32 + 32 * i;
    std::memcpy(&s[d], fields[i].name, std::strlen(fields[i].name));
    s[d + 11] = fields[i].type;
    putLe(s, d + 12, static_cast<uint32_t>(offset), 4);
    s[d + 16] = static_cast<char>(fields[i].length);
    s[d + 17] = static_cast<char>(fields[i].decimals);
    s[d + 18] = static_cast<char>(fields[i].flags);
    offset += fields[i].length;
  }
  s[32 + 32 * fields.size()] = 0x0D;
  for (const auto& r : records) {
    std::string body = r;
    body.resize(static_cast<size_t>(recordLength - 1), ' ');
    s += ' ';
    s += body;
  }
  s += '\x1A';
  return s;
}

inline std::string le32(uint32_t v) {
  std::string s(4, '\0');
  putLe(s, 0, v, 4);
  return s;
}

// A valid FPT (block size 64) holding `memos` as text blocks starting at block 8.
inline std::string rawMemo(const std::vector<std::string>& memos, std::vector<uint32_t>* blocks = nullptr) {
  std::string s(512, '\0');
  uint32_t next = 8;
  for (const auto& m : memos) {
    if (blocks) blocks->push_back(next);
    std::string b(8, '\0');
    b[3] = 1;
    uint32_t n = static_cast<uint32_t>(m.size());
    putBe32(b, 4, n);
    b += m;
    b.resize((b.size() + 63) / 64 * 64, '\0');
    s += b;
    next += static_cast<uint32_t>(b.size() / 64);
  }
  putBe32(s, 0, next);
  s[7] = 64;
  return s;
}

// Reads every field of every record, forwards and backwards.
inline void touchAll(xbase::WorkArea& area, uint32_t limit) {
  uint32_t steps = 0;
  for (area.goTop(); !area.eof() && steps++ < limit; area.skip()) {
    for (int i = 0; i < static_cast<int>(area.fields().size()); ++i) (void)area.get(i);
    (void)area.isDeleted();
  }
  steps = 0;
  for (area.goBottom(); !area.bof() && !area.eof() && steps++ < limit; area.skip(-1)) (void)area.get(0);
}

inline void replayDbf(const uint8_t* data, size_t size, const std::string& dir) {
  std::string path = dir + "/fuzz.dbf";
  writeFile(path, std::string(reinterpret_cast<const char*>(data), size));
  writeFile(dir + "/fuzz.fpt", rawMemo({"first memo", std::string(100, 'x'), "\x01\x02\x03"}));
  std::remove((dir + "/fuzz.cdx").c_str());
  try {
    xbase::Session session;
    xbase::WorkArea& area = session.use(path, "fuzz", xbase::OpenMode::ReadOnly);
    touchAll(area, 100000);
    if (area.reccount() > 0) area.go(area.reccount());
  } catch (const xbase::Error&) {
  }
}

inline std::string fptTable() {
  std::vector<std::string> records;
  const uint32_t far[] = {0, 1, 7, 0x7FFFFFFF, 0xFFFFFFFF, 100000, 64, 65};
  for (uint32_t i = 0; i < 40; ++i) {
    uint32_t pic = far[i % 8];
    records.push_back("rec" + std::to_string(i) + std::string(5 - std::to_string(i).size(), ' ') + le32(i + 8) + le32(pic));
  }
  return rawTable({{"NAME", 'C', 8, 0, 0}, {"NOTES", 'M', 4, 0, 0}, {"PIC", 'M', 4, 0, 0x04}}, records, 0x02);
}

inline void replayFpt(const uint8_t* data, size_t size, const std::string& dir) {
  std::string path = dir + "/memo.dbf";
  writeFile(path, fptTable());
  writeFile(dir + "/memo.fpt", std::string(reinterpret_cast<const char*>(data), size));
  try {
    xbase::Session session;
    xbase::WorkArea& area = session.use(path, "memo", xbase::OpenMode::ReadOnly);
    for (uint32_t r = 1; r <= area.reccount(); ++r) {
      area.go(r);
      for (const char* f : {"NOTES", "PIC"}) {
        try {
          (void)area.get(f);
        } catch (const xbase::Error&) {
        }
      }
    }
  } catch (const xbase::Error&) {
  }
}

inline std::string cdxTable() {
  std::vector<std::string> records;
  const char* names[] = {"apple", "Pear", "fig", "", "apple", "kiwi", "Plum", "date", "lime", "fig"};
  for (int i = 0; i < 30; ++i) {
    char num[8], dt[9];
    std::snprintf(num, sizeof num, "%6d", (i * 37) % 101 - 50);
    std::snprintf(dt, sizeof dt, "2026%02d%02d", i % 12 + 1, i % 28 + 1);
    std::string name = names[i % 10];
    name.resize(10, ' ');
    records.push_back(name + num + (i % 7 == 3 ? std::string(8, ' ') : std::string(dt)) + (i % 3 ? "T" : "F"));
  }
  return rawTable({{"NAME", 'C', 10, 0, 0}, {"NUM", 'N', 6, 0, 0}, {"DT", 'D', 8, 0, 0}, {"OK", 'L', 1, 0, 0}},
                  records, 0x01);
}

inline void replayCdx(const uint8_t* data, size_t size, const std::string& dir) {
  std::string path = dir + "/idx.dbf";
  writeFile(path, cdxTable());
  writeFile(dir + "/idx.cdx", std::string(reinterpret_cast<const char*>(data), size));
  try {
    xbase::Session session;
    xbase::WorkArea& area = session.use(path, "idx", xbase::OpenMode::ReadOnly);
    for (const auto& tag : area.tags()) {
      try {
        area.setOrder(tag.name);
        touchAll(area, 1000);
        for (const xbase::Value& key : {xbase::Value("a"), xbase::Value("FIG"), xbase::Value(7.0),
                                        xbase::Value(xbase::Date::fromYmd(2026, 3, 3)), xbase::Value(true)}) {
          try {
            area.seek(key);
          } catch (const xbase::Error&) {
          }
        }
      } catch (const xbase::Error&) {
      }
    }
  } catch (const xbase::Error&) {
  }
  try {
    auto resolve = [](const xbase::TagSpec&, bool& supported) {
      supported = false;
      return xbase::KeyFormat{xbase::KeyType::Character, 10, false};
    };
    auto cdx = xbase::CdxIndex::open(dir + "/idx.cdx", true, resolve);
    (void)cdx->check();
    for (xbase::OrderStore* tag : cdx->tags()) {
      int steps = 0;
      for (auto e = tag->first(); e && steps < 1000; e = tag->next(*e), ++steps) {
      }
      (void)tag->lowerBound("f");
      (void)tag->last();
    }
  } catch (const xbase::Error&) {
  }
}

}  // namespace fuzzinputs
