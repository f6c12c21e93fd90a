// The URL query helpers of the web requests: appending an escaped query parameter to an
// address, percent-escaping a value, and reading a small downloaded text file whole.
// Free functions without state, safe on any thread.
#pragma once

#include "framework/String.h"
#include "platform/Win32Types.h"

// Appends "?" (or "&" once the URL holds a "?"), the name, "=" and the escaped value (flags
// 0); a null or empty value leaves "name=".
void appendQueryParam(String& url, const char* name, const char* value);

// Writes the escaped text into out, always NUL-terminated: letters and digits stay, a space
// becomes "+" when bit 0 of flags is set, every other byte "%XX". Four bytes of the capacity
// are held back. 0 when the text or out is null or capacity <= 0; 1 when the whole text fit;
// else the number of characters written before the room ran out.
int urlEscape(const char* text, char* out, int capacity, int flags);

// Reads the whole file into the buffer: E_INVALIDARG for a null path or buffer, E_FAIL when
// it cannot be opened or read, E_OUTOFMEMORY when it does not fit with its terminating
// NUL (size >= capacity). On success the text is always terminated.
HRESULT readFileToBuffer(const char* path, char* buffer, int capacity);
