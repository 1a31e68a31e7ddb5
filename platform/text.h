// Text types of the kit and conversions between UTF-16 and the byte encodings it meets at its
// edges.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// All text in memory is UTF-16; positions are indexes in UTF-16 units.
using Text = std::u16string;
using TextView = std::u16string_view;

/// Decodes UTF-8; every invalid or truncated sequence becomes one U+FFFD, as the Windows
/// default conversion does, so both targets give the same text for the same bytes.
Text utf8ToUtf16(std::string_view bytes);

/// Encodes UTF-16 as UTF-8; a lone surrogate is written as U+FFFD.
std::string utf16ToUtf8(TextView text);
/// Appends the UTF-8 form of `text`, as utf16ToUtf8 gives it, to `out`.
void appendUtf8(std::string& out, TextView text);

/// Decodes a path given as bytes: UTF-8 where the bytes are valid, and each byte of an invalid
/// sequence as the lone surrogate U+DC00 + byte, so that pathToBytes gives the same bytes back
/// and the file the bytes name is the one opened.
Text pathFromBytes(std::string_view bytes);

/// The bytes of a path decoded by pathFromBytes: UTF-8, with the lone surrogates U+DC80-U+DCFF
/// turned back into the bytes they stand for.
std::string pathToBytes(TextView path);

/// Encodes UTF-16 in Windows-1251; characters the code page cannot represent are dropped.
std::string utf16ToCp1251(TextView text);

/// Decodes Windows-1251 into `text`; false when a byte is one the code page leaves undefined.
bool cp1251ToUtf16(std::string_view bytes, Text& text);

/// True when `bytes` are well-formed UTF-8 throughout.
bool isUtf8(std::string_view bytes);

/// Bytes (UTF-8, mostly) as a readable report may print them on one line of a terminal: line
/// ends and tabs as \n, \r and \t, the other control characters as \xHH (or \uHHHH above
/// 0x7F, and for the line and paragraph separators), and each byte of an invalid sequence as
/// \xHH. Text without any of them comes back unchanged.
std::string printableText(std::string_view bytes);

/// The bytes as lowercase hexadecimal digits, two a byte.
std::string hexOfBytes(std::string_view bytes);

/// The bytes that `hex` (two digits a byte, either case) stands for; false when it is not such.
bool bytesOfHex(std::string_view hex, std::string& bytes);

/// Widens ASCII (or Latin-1) bytes unit by unit, without decoding.
Text widen(std::string_view bytes);

}  // namespace platform
