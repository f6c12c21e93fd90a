// The URL query helpers.
#include "web/UrlQuery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Builds query strings byte by byte and loads small regular files into buffers the caller owns.
// appendQueryParam sizes a temporary buffer for the worst case, has urlEscape fill it and appends
// the result to the URL. readFileToBuffer stands apart from that path and checks the file's size
// before it reads a byte.
bool isAsciiAlnum(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

int urlEscape(const char* text, char* out, int capacity, int flags) {
    if (!text || !out || capacity <= 0) {
        return 0;
    }
    static const char digits[] = "0123456789ABCDEF";
    // Four bytes held back, so the last escape and the NUL always fit.
    int budget = 4;
    int written = 0;
    out[0] = '\0';
    for (const char* p = text; *p; ++p) {
        // budget stays at written + 4. With capacity 10 the loop stops once 6 characters are out;
        // from 5, an escape ends at 8 and the NUL still fits.
        if (budget >= capacity) {
            return written;
        }
        // Unsigned, so bytes from 0x80 up give digit indexes 0 to 15: 0xE9 becomes "%E9".
        auto c = static_cast<unsigned char>(*p);
        if (isAsciiAlnum(c)) {
            out[written++] = static_cast<char>(c);
            budget += 1;
        } else if (c == ' ' && (flags & 1)) {
            out[written++] = '+';
            budget += 1;
        } else {
            out[written++] = '%';
            out[written++] = digits[c >> 4];
            out[written++] = digits[c & 15];
            budget += 3;
        }
        out[written] = '\0';
    }
    return 1;
}

void appendQueryParam(String& url, const char* name, const char* value) {
    url.append(url.find("?") >= 0 ? "&" : "?");
    // The name goes in unescaped; only the value is escaped.
    url.append(name);
    url.append("=");
    if (!value || !*value) {
        return;
    }
    size_t length = std::strlen(value);
    size_t capacity = 3 * length + 2;
    std::unique_ptr<char[]> escaped(new (std::nothrow) char[capacity]());
    if (!escaped) {
        return;
    }
    // With the four held-back bytes, 3 x length + 2 always holds the whole escaped value.
    urlEscape(value, escaped.get(), static_cast<int>(capacity), 0);
    url.append(escaped.get());
}

HRESULT readFileToBuffer(const char* path, char* buffer, int capacity) {
    if (!path || !buffer) {
        return E_INVALIDARG;
    }
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return E_FAIL;
    }
    HRESULT result = S_OK;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = E_FAIL;
    } else if (capacity <= 0 || info.st_size >= capacity) {
        // The text must fit with its terminating NUL, so callers never read past the buffer.
        result = E_OUTOFMEMORY;
    } else {
        // The size is fixed here, so bytes added to the file later are not read.
        auto size = static_cast<size_t>(info.st_size);
        size_t done = 0;
        while (done < size) {
            ssize_t got = ::read(fd, buffer + done, size - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // A read of 0 means the file ended before that size, which counts as failure.
            if (got <= 0) {
                result = E_FAIL;
                break;
            }
            done += static_cast<size_t>(got);
        }
        // After a failed read the buffer may hold partial text without a NUL.
        if (result == S_OK) {
            buffer[size] = '\0';
        }
    }
    ::close(fd);
    return result;
}
