// RFC 4180 CSV reading and writing (see csv.h).
#include "xbase_cli/csv.h"

#include <cstdint>
#include <cstring>

namespace xbase_cli {

// Splits a stream into CSV records character by character, and builds CSV rows from fields. next()
// drives the reader: it deals with a byte-order mark once, then collects fields until a line end
// or the end of input. Record text is consumed through get(), which counts each '\n', so line
// numbers stay right across breaks inside quotes. In the other direction writeCsvRow joins the
// results of appendCsvField and writes the row in one piece.
int CsvReader::get() {
  int c = in_.get();
  if (c == '\n') ++currentLine_;
  return c;
}

int CsvReader::peek() { return in_.peek(); }

// The record a,"b ""c""" gives the two fields a and b "c". A trailing comma adds an empty last
// field.
bool CsvReader::next(std::vector<std::string>& fields) {
  fields.clear();
  if (!started_) {
    started_ = true;
    if (peek() == 0xEF) {  // UTF-8 byte-order mark
      char bom[3];
      in_.read(bom, 3);
      if (in_.gcount() != 3 || std::string_view(bom, 3) != "\xEF\xBB\xBF") {
        in_.clear();
        in_.seekg(0);
      }
    }
  }
  // Testing for the end before a record starts keeps a final line break from producing an extra
  // empty record.
  if (peek() == std::char_traits<char>::eof()) return false;
  recordLine_ = currentLine_;
  std::string field;
  for (;;) {
    int c = get();
    if (c == '"' && field.empty()) {
      // Quoted field.
      for (;;) {
        int q = get();
        if (q == std::char_traits<char>::eof()) throw CsvError(recordLine_, "unterminated quoted field");
        if (q == '"') {
          // Peeking leaves the character after a closing quote unread for the checks below.
          if (peek() == '"') {
            get();
            field += '"';
            continue;
          }
          break;
        }
        field += static_cast<char>(q);
      }
      int after = get();
      if (after == ',') {
        fields.push_back(std::move(field));
        field.clear();
        continue;
      }
      if (after == '\r' && peek() == '\n') after = get();
      if (after == '\n' || after == std::char_traits<char>::eof()) {
        fields.push_back(std::move(field));
        return true;
      }
      throw CsvError(recordLine_, "text after a closing quote");
    }
    if (c == ',') {
      fields.push_back(std::move(field));
      // A moved-from string has unspecified content, and the test for an opening quote relies on
      // an empty field.
      field.clear();
      continue;
    }
    // A CR is dropped only in front of LF; alone it stays in the field as data.
    if (c == '\r' && peek() == '\n') c = get();
    if (c == '\n' || c == std::char_traits<char>::eof()) {
      fields.push_back(std::move(field));
      return true;
    }
    if (c == '"') throw CsvError(recordLine_, "a double quote inside an unquoted field");
    field += static_cast<char>(c);
  }
}

namespace {

// Whether the text holds a comma, a quote or a line break; eight bytes at a time.
bool needsQuotes(std::string_view s) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  auto hasByte = [](uint64_t word, unsigned char c) {
    // The XOR turns bytes equal to c into zero. Subtracting one from a zero byte sets its high
    // bit, while ~v masks out bytes that had that bit already. A borrow can mark a wrong byte only
    // above a real match, so the yes or no is exact.
    uint64_t v = word ^ (kOnes * c);
    return ((v - kOnes) & ~v & kHighs) != 0;  // some byte of v is zero
  };
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (hasByte(w, ',') || hasByte(w, '"') || hasByte(w, '\r') || hasByte(w, '\n')) return true;
  }
  for (; i < s.size(); ++i)
    if (s[i] == ',' || s[i] == '"' || s[i] == '\r' || s[i] == '\n') return true;
  return false;
}

}  // namespace

// The text say "hi" is written as "say ""hi""", and an empty field is written as nothing.
void appendCsvField(std::string& out, std::string_view field) {
  bool quote = !field.empty() && (field.front() == ' ' || field.back() == ' ');
  if (!quote) quote = needsQuotes(field);
  if (!quote) {
    out.append(field);
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void writeCsvRow(std::ostream& out, const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ',';
    appendCsvField(line, fields[i]);
  }
  line += "\r\n";
  out << line;
}

}  // namespace xbase_cli
