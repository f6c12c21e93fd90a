// SerialStream transfers and the buffer and file connections of a Serializable.
#include "framework/SerialStream.h"

#include "framework/Allocation.h"
#include "platform/ReplacementFile.h"

#include <cstring>
#include <limits>

// The stream borrows the buffer and never frees it. A null buffer of size 0 will do for measuring.
void SerialStream::init(void* buffer, uint32_t size, bool loadingDirection) {
    base = static_cast<uint8_t*>(buffer);
    cursor = base;
    remaining = size;
    loading = loadingDirection ? 1 : 0;
    measureOnly = 0;
    transferred = 0;
}

// Must come after init, which switches measuring off again.
void SerialStream::setMeasureOnly() {
    measureOnly = 1;
    transferred = 0;
}

// Moves all n bytes or none: on -1 the cursor and the counts stay where they were.
int SerialStream::transfer(void* field, uint32_t n) {
    if (measureOnly) {
        transferred += n;
        return static_cast<int>(n);
    }
    if (remaining < n) {
        return -1;
    }
    // With n at 0 either pointer may be null, which memcpy does not allow even for no bytes.
    if (n > 0) {
        if (loading) {
            std::memcpy(field, cursor, n);
        } else {
            std::memcpy(cursor, field, n);
        }
    }
    cursor += n;
    remaining -= n;
    transferred += n;
    return static_cast<int>(n);
}

void SerialStream::filterUnchanged() {}

// Works on what has been transferred so far, so it belongs after the transfers. The first byte is
// the key and stays unchanged, which lets a second call undo the first.
void SerialStream::filterXorWithFirstByte() {
    if (measureOnly || base == nullptr) {
        return;
    }
    for (uint32_t i = 1; i < transferred; ++i) {
        base[i] ^= base[0];
    }
}

int SerialStream::transferString(String& text) {
    if (!loading) {
        const uint32_t n = static_cast<uint32_t>(text.length) + 1;
        if (measureOnly) {
            transferred += n;
            return static_cast<int>(n);
        }
        if (remaining < n) {
            return -1;
        }
        // The copy of n bytes includes the String's own terminator. An empty String may have no
        // buffer to copy from, so its 0 is written directly.
        if (text.length > 0) {
            std::memcpy(cursor, text.data, n);
        } else {
            *cursor = 0;
        }
        cursor += n;
        remaining -= n;
        transferred += n;
        return static_cast<int>(n);
    }
    text.clear();
    // Find the terminator first so that the String is sized once.
    const void* end = remaining > 0 ? std::memchr(cursor, 0, remaining) : nullptr;
    // The number of characters before the terminator, or everything left when there is none. With
    // "ab" and its 0 remaining, 2 are taken and 3 is returned.
    const uint32_t taken =
        end != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(end) - cursor) : remaining;
    if (taken > 0) {
        // A String's length is an int and needs room for the terminator as well.
        if (taken > static_cast<uint32_t>(std::numeric_limits<int>::max() - 1)) {
            return -1;
        }
        text.assign(cursor, static_cast<int>(taken));
    }
    // An unterminated text is kept in the String and uses up the stream, but still counts as a
    // failure.
    if (end == nullptr) {
        cursor += taken;
        transferred += taken;
        remaining = 0;
        return -1;
    }
    cursor += taken + 1;
    remaining -= taken + 1;
    transferred += taken + 1;
    return static_cast<int>(taken + 1);
}

// The size comes from the stream's count and not from serialize's result, which only tells failure
// from success here.
uint32_t measureObject(Serializable& record) {
    SerialStream stream;
    stream.init(nullptr, 0, false);
    stream.setMeasureOnly();
    if (record.serialize(stream) < 0) {
        return 0;
    }
    return stream.transferred;
}

int transferObjectBuffer(Serializable& record, void* buffer, uint32_t size, bool loading) {
    SerialStream stream;
    stream.init(buffer, size, loading);
    return record.serialize(stream);
}

int loadObject(Serializable& record, const char* path) {
    if (path == nullptr) {
        return SERIAL_OPEN_FAILED;
    }
    platform::FileView view;
    switch (view.open(path)) {
    case platform::FileView::VIEW_OPEN_FAILED:
        return SERIAL_OPEN_FAILED;
    case platform::FileView::VIEW_EMPTY:
        return SERIAL_IO_FAILED;
    case platform::FileView::VIEW_MAP_FAILED:
        return SERIAL_MAP_FAILED;
    case platform::FileView::VIEW_OK:
        break;
    }
    // The stream counts in 32 bits; a larger file would be cut short by the cast below.
    if (view.size() > std::numeric_limits<uint32_t>::max()) {
        return SERIAL_IO_FAILED;
    }
    // Loading only reads from the view.
    return transferObjectBuffer(record, const_cast<uint8_t*>(view.data()), static_cast<uint32_t>(view.size()),
                                true);
}

int saveObject(Serializable& record, const char* path) {
    if (path == nullptr) {
        return SERIAL_OPEN_FAILED;
    }
    // The first of two serialize passes. Both must move the same fields, since this size fixes the
    // buffer and the number of bytes written to the file.
    const uint32_t size = measureObject(record);
    platform::ReplacementFile file;
    if (!file.create(path)) {
        return SERIAL_OPEN_FAILED;
    }
    auto* buffer = static_cast<uint8_t*>(allocBytes(size));
    if (buffer == nullptr) {
        return SERIAL_IO_FAILED;
    }
    const int result = transferObjectBuffer(record, buffer, size, false);
    if (result < 0) {
        freeBytes(buffer);
        return result;
    }
    const bool written = file.write(buffer, size);
    freeBytes(buffer);
    // The target is replaced only by commit; each earlier return leaves it untouched.
    if (!written || !file.commit()) {
        return SERIAL_IO_FAILED;
    }
    return result;
}
