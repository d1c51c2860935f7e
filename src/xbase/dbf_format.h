// The DBF file layout: header record, field descriptors and the byte helpers
// that read and write them. Only the encoded structures live here; the logic
// that uses them is in table_file.cpp.
//
// Header (32 bytes, little-endian):
//   0  u8   version (0x30 VFP, 0x31 VFP+autoinc, 0x32 VFP+varchar, 0xF5 FoxPro 2 memo,
//           0x03 no memo, 0x83 dBase III + DBT)
//   1  u8   last update year (mod 100; >= 100 means 1900 + value)   2 u8 month   3 u8 day
//   4  u32  record count (deleted included)
//   8  u16  header length = offset of record 1
//   10 u16  record length (deletion flag + fields)
//   12 16   reserved
//   28 u8   table flags: 0x01 structural CDX, 0x02 memo, 0x04 database container
//   29 u8   code page mark (0x03 = Windows-1252)
//   30 2    reserved
//   32      field descriptors, 32 bytes each, then 0x0D;
//           0x30/0x31/0x32: 263-byte backlink after the terminator.
// Field descriptor (32 bytes):
//   0 11 name (NUL padded)  11 type  12 u32 displacement  16 u8 length  17 u8 decimals
//   18 u8 flags (0x01 system, 0x02 nullable, 0x04 binary, 0x08 autoincrement)
//   19 u32 autoincrement next  23 u8 step  24 8 reserved
// Records: byte 0 is ' ' (live) or '*' (deleted); fields follow without separators;
// one 0x1A after the last record.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace xbase::dbf {

inline constexpr int kHeaderSize = 32;
inline constexpr int kDescriptorSize = 32;
inline constexpr int kBacklinkSize = 263;
inline constexpr uint8_t kTerminator = 0x0D;
inline constexpr uint8_t kEofMark = 0x1A;
inline constexpr char kLive = ' ';
inline constexpr char kDeleted = '*';

inline constexpr uint8_t kFlagCdx = 0x01;
inline constexpr uint8_t kFlagMemo = 0x02;
inline constexpr uint8_t kFlagDbc = 0x04;

inline constexpr uint8_t kFieldSystem = 0x01;
inline constexpr uint8_t kFieldNullable = 0x02;
inline constexpr uint8_t kFieldBinary = 0x04;
inline constexpr uint8_t kFieldAutoInc = 0x08;

// Lock offsets (see the locking notes in table_file.h).
inline constexpr uint64_t kVfpLockBase = 0x7FFFFFFE;
inline constexpr uint64_t kOldLockBase = 0x40000000;

inline bool isVfp(uint8_t version) { return version == 0x30 || version == 0x31 || version == 0x32; }
inline bool knownVersion(uint8_t v) {
  return isVfp(v) || v == 0xF5 || v == 0x03 || v == 0x83 || v == 0x02 || v == 0xFB;
}
// Memo pointer width: 4-byte binary in VFP tables, 10 ASCII digits otherwise.
inline int memoPointerWidth(uint8_t version) { return isVfp(version) ? 4 : 10; }

inline uint16_t getU16(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t getU32(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}
inline uint64_t getU64(const void* p) {
  return uint64_t(getU32(p)) | (uint64_t(getU32(static_cast<const uint8_t*>(p) + 4)) << 32);
}
inline uint32_t getU32BE(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}
inline uint16_t getU16BE(const void* p) {
  const auto* b = static_cast<const uint8_t*>(p);
  return static_cast<uint16_t>((b[0] << 8) | b[1]);
}
inline void putU16(void* p, uint16_t v) {
  auto* b = static_cast<uint8_t*>(p);
  b[0] = uint8_t(v);
  b[1] = uint8_t(v >> 8);
}
inline void putU32(void* p, uint32_t v) {
  auto* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
}
inline void putU64(void* p, uint64_t v) {
  putU32(p, uint32_t(v));
  putU32(static_cast<uint8_t*>(p) + 4, uint32_t(v >> 32));
}
inline void putU32BE(void* p, uint32_t v) {
  auto* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (24 - 8 * i));
}
inline void putU16BE(void* p, uint16_t v) {
  auto* b = static_cast<uint8_t*>(p);
  b[0] = uint8_t(v >> 8);
  b[1] = uint8_t(v);
}

// The first 32 bytes, decoded.
struct Header {
  uint8_t version = 0x30;
  uint8_t year = 0, month = 1, day = 1;  // as stored
  uint32_t recordCount = 0;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  uint8_t tableFlags = 0;
  uint8_t codePage = 0x03;

  static Header decode(const uint8_t* b) {
    Header h;
    h.version = b[0];
    h.year = b[1];
    h.month = b[2];
    h.day = b[3];
    h.recordCount = getU32(b + 4);
    h.headerLength = getU16(b + 8);
    h.recordLength = getU16(b + 10);
    h.tableFlags = b[28];
    h.codePage = b[29];
    return h;
  }
  void encode(uint8_t* b) const {
    std::memset(b, 0, kHeaderSize);
    b[0] = version;
    b[1] = year;
    b[2] = month;
    b[3] = day;
    putU32(b + 4, recordCount);
    putU16(b + 8, headerLength);
    putU16(b + 10, recordLength);
    b[28] = tableFlags;
    b[29] = codePage;
  }
};

// One 32-byte field descriptor, decoded.
struct Descriptor {
  std::string name;
  char type = 'C';
  uint32_t displacement = 0;
  uint8_t length = 0;
  uint8_t decimals = 0;
  uint8_t flags = 0;
  uint32_t autoNext = 0;
  uint8_t autoStep = 0;

  static Descriptor decode(const uint8_t* b) {
    Descriptor d;
    size_t n = 0;
    while (n < 11 && b[n] != 0) ++n;
    d.name.assign(reinterpret_cast<const char*>(b), n);
    d.type = static_cast<char>(b[11]);
    d.displacement = getU32(b + 12);
    d.length = b[16];
    d.decimals = b[17];
    d.flags = b[18];
    d.autoNext = getU32(b + 19);
    d.autoStep = b[23];
    return d;
  }
  void encode(uint8_t* b) const {
    std::memset(b, 0, kDescriptorSize);
    std::memcpy(b, name.data(), name.size() < 11 ? name.size() : 10);
    b[11] = static_cast<uint8_t>(type);
    putU32(b + 12, displacement);
    b[16] = length;
    b[17] = decimals;
    b[18] = flags;
    putU32(b + 19, autoNext);
    b[23] = autoStep;
  }
};

// The largest record count whose record-lock bytes stay above the data:
// floor((2^31 - header_length - 2) / (record_length + 1)).
inline uint32_t maxRecordCount(uint16_t headerLength, uint16_t recordLength) {
  return static_cast<uint32_t>((0x80000000ULL - headerLength - 2) / (uint64_t(recordLength) + 1));
}

}  // namespace xbase::dbf
