// Index key encodings: values turned into byte strings whose unsigned byte
// order is the value order, exactly as the structural CDX stores them.
//
//   character  raw bytes, blank-padded / truncated to the key length (pad 0x20)
//   numeric    IEEE double big-endian, sign bit set if >= 0 else all bits
//              inverted (-0.0 normalised), 8 bytes (pad 0x00)
//   integer    a bare I field: int32 big-endian with the sign bit flipped, 4 bytes
//   date       Julian day number as a numeric key (empty date = 0.0)
//   date-time  JDN + fraction of the day as a numeric key
//   logical    'T' or 'F', 1 byte
//   nullable   key length + 1: 0x80 + key, or all 0x00 for a null value
#pragma once

#include <string>

#include "xbase/value.h"

namespace xbase {

enum class KeyType { Character, Numeric, Integer, Date, DateTime, Logical };

struct KeyFormat {
  KeyType type = KeyType::Character;
  int length = 0;         // bytes, including the null prefix byte when nullable
  bool nullable = false;
  char padByte() const { return type == KeyType::Character ? ' ' : '\0'; }
};

// Encodes a value (the result of a key expression) as a key of the given format.
// A value of the wrong type is error 9.
std::string encodeKey(const Value& value, const KeyFormat& format);

// Encodes a seek value. For character keys the needle keeps its own length
// (a prefix when shorter, for partial matching with EXACT off); with exact set
// it is padded to the key length. Other types always encode the whole key.
std::string encodeSeekKey(const Value& value, const KeyFormat& format, bool exact);

// Decodes a key back to a value (used by check tools and tests).
Value decodeKey(const std::string& key, const KeyFormat& format);

}  // namespace xbase
