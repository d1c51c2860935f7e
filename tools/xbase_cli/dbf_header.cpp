// Raw reading of DBF and memo headers for the command-line tool (see dbf_header.h).
#include "xbase_cli/dbf_header.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "xbase/dbf_format.h"
#include "xbase/file_names.h"

namespace fs = std::filesystem;
namespace dbf = xbase::dbf;

namespace xbase_cli {
// Reads table and memo headers straight from the files, without opening the table through the
// engine. readRawHeader decodes the fixed header first, because the header length in it bounds the
// search for field descriptors. Counts and lengths are kept as stored, even where they disagree
// with the file size, so callers can compare the two. Each readBytes call opens the file anew and
// reports an early end by a short result, which the header readers turn into errors.
bool RawHeader::hasMemoFields() const {
  return std::any_of(fields.begin(), fields.end(),
                     [](const RawField& f) { return f.type == 'M' || f.type == 'G' || f.type == 'P' || f.type == 'W'; });
}

int RawHeader::memoPointerWidth() const { return dbf::memoPointerWidth(version); }

// The buffer is allocated at full length first and then cut to what was read, so callers should
// bound the length. An offset past the end gives an empty string.
std::string readBytes(const std::string& path, uint64_t offset, size_t length) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  in.seekg(static_cast<std::streamoff>(offset));
  std::string data(length, '\0');
  in.read(data.data(), static_cast<std::streamsize>(length));
  data.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return data;
}

RawHeader readRawHeader(const std::string& path) {
  std::error_code ec;
  uint64_t size = fs::file_size(path, ec);
  if (ec) throw std::runtime_error("cannot read " + path + ": " + ec.message());
  std::string head = readBytes(path, 0, dbf::kHeaderSize);
  if (head.size() < size_t(dbf::kHeaderSize))
    throw std::runtime_error(path + " is shorter than a table header (32 bytes)");
  const auto h = dbf::Header::decode(reinterpret_cast<const uint8_t*>(head.data()));
  RawHeader r;
  r.fileSize = size;
  r.version = h.version;
  int yy = h.year;
  int thisYear = 1900 + [] { std::time_t t = std::time(nullptr); std::tm tm{}; gmtime_r(&t, &tm); return tm.tm_year; }();
  // With the current year 2025, a stored 24 becomes 2024, while 99 would be 2099, in the future,
  // and becomes 1999. Values from 100 up count from 1900, so 124 is 2024.
  r.year = yy >= 100 ? 1900 + yy : (2000 + yy > thisYear ? 1900 + yy : 2000 + yy);
  r.month = h.month;
  r.day = h.day;
  r.recordCount = h.recordCount;
  r.headerLength = h.headerLength;
  r.recordLength = h.recordLength;
  r.tableFlags = h.tableFlags;
  r.codePageMark = h.codePage;
  const uint64_t first = dbf::kHeaderSize;
  // The descriptor area ends at the header length or the file end, whichever comes first. A header
  // length of 129 leaves 97 bytes after the first 32: three descriptors and the terminator. A
  // length under 32 leaves nothing to read.
  uint64_t limit = std::min<uint64_t>(size, std::max<uint64_t>(r.headerLength, first));
  std::string desc = readBytes(path, first, static_cast<size_t>(limit > first ? limit - first : 0));
  for (size_t at = 0; at < desc.size(); at += dbf::kDescriptorSize) {
    // Tested before the size check below, since the terminator may be the last byte and no full
    // descriptor follows it.
    if (static_cast<uint8_t>(desc[at]) == dbf::kTerminator) {
      r.terminatorFound = true;
      break;
    }
    // A descriptor cut off by the limit is dropped, and terminatorFound stays false.
    if (at + dbf::kDescriptorSize > desc.size()) break;
    const auto d = dbf::Descriptor::decode(reinterpret_cast<const uint8_t*>(desc.data() + at));
    r.fields.push_back(RawField{d.name, d.type, d.displacement, d.length, d.decimals, d.flags});
  }
  return r;
}

std::string versionDescription(uint8_t version) {
  switch (version) {
    case 0x30: return "Visual FoxPro";
    case 0x31: return "Visual FoxPro, autoincrement";
    case 0x32: return "Visual FoxPro, varchar/varbinary";
    case 0xF5: return "FoxPro 2.x with memo";
    case 0x03: return "FoxBASE+/dBase III/FoxPro without memo";
    case 0x83: return "dBase III with memo";
    case 0x02: case 0xFB: return "FoxBASE";
    default: return "unknown";
  }
}

// For "people" this can find "PEOPLE.DBF"; a name that has an extension is not extended. When
// nothing is found the path comes back unchanged, so later errors name what was asked for.
std::string resolveTablePath(const std::string& path) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return path;
  fs::path p(path);
  if (p.extension().empty()) {
    std::string found = xbase::findFileIgnoringCase(path + ".dbf");
    if (!found.empty()) return found;
  }
  return path;
}

// The order of the extensions is the order of preference. Each try starts again from tablePath.
std::string findCompanion(const std::string& tablePath, const std::vector<std::string>& extensions) {
  for (const auto& ext : extensions) {
    std::string found = xbase::findFileIgnoringCase(fs::path(tablePath).replace_extension(ext).string());
    if (!found.empty()) return found;
  }
  return {};
}

MemoHeader readMemoHeader(const std::string& path, bool dbt) {
  std::error_code ec;
  MemoHeader m;
  m.dbt = dbt;
  m.fileSize = fs::file_size(path, ec);
  if (ec) throw std::runtime_error("cannot read " + path + ": " + ec.message());
  // Eight bytes cover the next free block (0-3) and the FPT block size (6-7).
  std::string head = readBytes(path, 0, 8);
  if (head.size() < 8) throw std::runtime_error(path + " is shorter than a memo header");
  auto* h = reinterpret_cast<const unsigned char*>(head.data());
  if (dbt) {
    m.nextFree = dbf::getU32(h);
    m.blockSize = 512;
  } else {
    m.nextFree = dbf::getU32BE(h);
    // Taken as stored, zero included, so test it before dividing by it.
    m.blockSize = dbf::getU16BE(h + 6);
  }
  return m;
}

}  // namespace xbase_cli
