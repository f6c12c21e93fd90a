// SerialStream: moves a record's fields to or from a block of memory, or only counts their
// bytes; and the functions that connect a Serializable to a buffer or to a file. The stream
// adds no header, tag, length or padding: a file is exactly the fields' bytes.
#pragma once

#include "framework/Serializable.h"
#include "framework/String.h"

#include <bit>
#include <cstdint>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "saved files are little-endian memory images");

class SerialStream {
public:
    // Not used by the stream itself.
    String label;
    // 1: bytes move from the stream into the record; 0: from the record into the stream.
    uint8_t loading = 0;
    // 1: nothing is copied and only the byte count is kept.
    uint8_t measureOnly = 0;
    uint8_t* base = nullptr;
    uint8_t* cursor = nullptr;
    // Bytes left after cursor.
    uint32_t remaining = 0;
    // Bytes transferred so far (in measuring, the bytes that would have been).
    uint32_t transferred = 0;

    SerialStream() = default;
    ~SerialStream() { label.clear(); }
    SerialStream(const SerialStream&) = delete;
    SerialStream& operator=(const SerialStream&) = delete;

    void init(void* buffer, uint32_t size, bool loadingDirection);
    void setMeasureOnly();

    // Moves n bytes between the field and the stream; n, or -1 when fewer than n bytes remain
    // (nothing moves then).
    int transfer(void* field, uint32_t n);
    // A String as its characters and one NUL byte (an empty String as a single 0 byte); the
    // bytes taken or written, terminator included, or -1.
    int transferString(String& text);

    // Two filters over the bytes transferred so far, which the game does not use: the first
    // leaves them as they are; the second XORs every byte after the first with the first one
    // (applied twice it gives the bytes back). A measuring stream has no bytes to filter.
    void filterUnchanged();
    void filterXorWithFirstByte();

    // A plain value moved as its memory image.
    template <typename T> int transferValue(T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values move as bytes");
        return transfer(&value, sizeof(T));
    }
};

// The record's size in bytes as saving would write it; 0 when serialize fails.
uint32_t measureObject(Serializable& record);
// Runs serialize on a stream over the buffer; its result.
int transferObjectBuffer(Serializable& record, void* buffer, uint32_t size, bool loading);

// Results of loadObject and saveObject besides serialize's own.
constexpr int SERIAL_OPEN_FAILED = -11;
constexpr int SERIAL_IO_FAILED = -12;
constexpr int SERIAL_MAP_FAILED = -13;

// Loads the record from the file (Windows-form or native path). -11: the file cannot be
// opened; -12: it is empty or cannot be read whole; -13: no view of it can be made; else
// serialize's result. The file is opened for reading only.
int loadObject(Serializable& record, const char* path);
// Saves the record to the file: the bytes go to a temporary file in the same folder, which
// replaces the target only once everything was written, so a failed save leaves the old
// file as it was. -11: the temporary file cannot be created; -12: no buffer, or the bytes
// cannot be written whole and put in place; else serialize's result (a failed serialize
// keeps the old file too).
int saveObject(Serializable& record, const char* path);
