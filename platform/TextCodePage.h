// Conversion between the 8-bit Windows-1252 text used inside the program and the UTF-8
// the operating system speaks (window titles, message boxes, typed text).
#pragma once

#include <string>
#include <string_view>

// Each byte becomes its Unicode character; the five unassigned bytes are dropped.
std::string cp1252ToUtf8(std::string_view text);

// Characters Windows-1252 cannot represent, and malformed sequences, are dropped.
std::string utf8ToCp1252(std::string_view text);
