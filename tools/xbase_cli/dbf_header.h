// A raw look at a table's files, independent of the engine, for `xbase info`
// and `xbase check`: the DBF header record and field descriptors, the FPT/DBT
// memo header, and the companion files found case-insensitively.
//
// DBF header (little-endian): 0 version, 1-3 last update YY MM DD, 4 record
// count u32, 8 header length u16, 10 record length u16, 28 table flags
// (0x01 structural CDX, 0x02 memo, 0x04 database), 29 code page mark; then
// 32-byte descriptors (0 name[11], 11 type, 12 offset u32, 16 length,
// 17 decimals, 18 flags) up to a 0x0D terminator.
// FPT header (big-endian): 0 next free block u32, 6 block size u16; 512 bytes.
// DBT header (0x83 tables): 0 next free block u32 LE, 512-byte blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xbase_cli {

struct RawField {
  std::string name;
  char type = 0;
  uint32_t offset = 0;
  int length = 0;
  int decimals = 0;
  uint8_t flags = 0;
};

struct RawHeader {
  uint8_t version = 0;
  int year = 0, month = 0, day = 0;  // year already windowed to four digits
  uint32_t recordCount = 0;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  uint8_t tableFlags = 0;
  uint8_t codePageMark = 0;
  uint64_t fileSize = 0;
  std::vector<RawField> fields;      // system fields included
  bool terminatorFound = false;
  // Whole records physically present after the header.
  uint64_t recordsPresent() const {
    if (recordLength == 0 || fileSize < headerLength) return 0;
    return (fileSize - headerLength) / recordLength;
  }
  bool hasMemoFields() const;
  int memoPointerWidth() const;
};

// Reads the header; throws std::runtime_error when the file cannot be read or
// is shorter than a header record. Descriptors stop at the terminator, at the
// header length, or at the end of the file.
RawHeader readRawHeader(const std::string& path);

std::string versionDescription(uint8_t version);

// `path` itself when it exists, else path + ".dbf" in any case; else `path`.
std::string resolveTablePath(const std::string& path);
// The file next to `tablePath` with the same base name and one of the
// extensions (compared case-insensitively); empty when there is none.
std::string findCompanion(const std::string& tablePath, const std::vector<std::string>& extensions);

struct MemoHeader {
  bool dbt = false;        // dBase III memo: 512-byte blocks, text ended by 0x1A
  uint32_t nextFree = 0;
  uint32_t blockSize = 0;
  uint64_t fileSize = 0;
};
MemoHeader readMemoHeader(const std::string& path, bool dbt);  // throws std::runtime_error

// Reads `length` bytes at `offset`; shorter when the file ends first.
std::string readBytes(const std::string& path, uint64_t offset, size_t length);

}  // namespace xbase_cli
