// RFC 4180 CSV: the reader and writer of `xbase dump --csv` and `xbase import`.
//
// Writer: fields separated by commas, records ended by CRLF; a field is quoted
// when it holds a comma, a double quote, CR or LF, or begins or ends with a
// blank, and a double quote inside is doubled.
// Reader: the same, accepting LF or CRLF record ends, a UTF-8 byte-order mark
// at the start, and line breaks inside quoted fields. A quote inside an
// unquoted field, text after a closing quote and an unterminated quote are
// CsvError with the line number where the record began.
#pragma once

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace xbase_cli {

class CsvError : public std::runtime_error {
 public:
  CsvError(long line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  long line() const { return line_; }

 private:
  long line_;
};

class CsvReader {
 public:
  explicit CsvReader(std::istream& in) : in_(in) {}
  // Reads the next record into `fields`; false at end of input. An empty line
  // is a record with one empty field, except at the very end of the input.
  bool next(std::vector<std::string>& fields);
  // The line (1-based) where the record last returned by next() began.
  long line() const { return recordLine_; }

 private:
  int get();
  int peek();
  std::istream& in_;
  long currentLine_ = 1;
  long recordLine_ = 0;
  bool started_ = false;
};

// Appends one field, quoted when it must be, to `out`.
void appendCsvField(std::string& out, std::string_view field);
// Writes one record (fields and CRLF).
void writeCsvRow(std::ostream& out, const std::vector<std::string>& fields);

}  // namespace xbase_cli
