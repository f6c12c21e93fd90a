// The shared read buffer, the source chain with its retries, and the pack and loose-file
// sources.
#include "framework/FileSource.h"

#include "framework/PackReader.h"
#include "framework/ZipSource.h"
#include "platform/FileSystem.h"

#include <chrono>
#include <climits>
#include <thread>

// Defined in this order so that the lock exists before the buffer and the reader it guards.
platform::RecursiveLock readLock;
// Its count is the room available, not the length of the last file read; that length goes back to
// the caller separately.
DynArray<uint8_t> readBuffer;
int readBufferInitialCapacity = 10240;
// All three sources start off, and a read with none enabled fails with E_FAIL.
bool zipSourceOn = false;
bool packSourceOn = false;
bool looseFileSourceOn = false;

namespace {

constexpr int FURTHER_ATTEMPTS = 10;

// The enabled sources in order; a source that found the entry but had too little room ends
// the chain.
HRESULT readFromSources(const char* name, const char* packPath, void* buffer, uint32_t* size) {
    HRESULT hr = E_FAIL;
    if (zipSourceOn) {
        hr = readFromZip(name, packPath, buffer, size);
    }
    // E_OUTOFMEMORY means the entry was found and *size now holds the bytes it needs; asking
    // another source could overwrite that number or return a different file.
    if (packSourceOn && FAILED(hr) && hr != E_OUTOFMEMORY) {
        hr = readFromPack(name, packPath, buffer, size);
    }
    if (looseFileSourceOn && FAILED(hr) && hr != E_OUTOFMEMORY) {
        hr = readLooseFile(name, packPath, buffer, size);
    }
    return hr;
}

HRESULT attemptIntoReadBuffer(const char* name, const char* packPath, uint32_t& size) {
    // Reset on every attempt, because the sources overwrite it with the size read or needed.
    size = static_cast<uint32_t>(readBuffer.count);
    if (name == nullptr) {
        return E_INVALIDARG;
    }
    return readFromSources(name, packPath, readBuffer.items, &size);
}

} // namespace

// On success data points into readBuffer, so the next read may overwrite it and releaseReadBuffer
// frees it. On failure data and size are left untouched.
HRESULT readResourceFile(const char* name, const char* packPath, const char*& data, uint32_t& size) {
    platform::ScopedLock hold(readLock);
    if (readBuffer.items == nullptr) {
        // At least 1, since a size of 0 would leave the buffer without storage.
        int initial = readBufferInitialCapacity > 0 ? readBufferInitialCapacity : 1;
        if (!readBuffer.setSize(initial, false)) {
            return E_OUTOFMEMORY;
        }
    }
    uint32_t got = 0;
    HRESULT hr = attemptIntoReadBuffer(name, packPath, got);
    // With room for 10240 and an entry of 50000, got comes back as 50000, the buffer grows to that
    // and the read is repeated. A loose file that grew during the read can report a size that
    // already fits; that case skips the growth and goes to the retries.
    if (hr == E_OUTOFMEMORY && got > static_cast<uint32_t>(readBuffer.count)) {
        // Grown once, to exactly the bytes needed. A failed growth leaves no buffer; the next
        // read makes it again.
        if (got > static_cast<uint32_t>(INT_MAX) || !readBuffer.setSize(static_cast<int>(got), false)) {
            return E_OUTOFMEMORY;
        }
        hr = attemptIntoReadBuffer(name, packPath, got);
    }
    // Every kind of failure is retried, a missing file included, so a failing read sleeps ten
    // times, with the lock held, before the last error is returned.
    for (int attempt = 0; attempt < FURTHER_ATTEMPTS && FAILED(hr); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        hr = attemptIntoReadBuffer(name, packPath, got);
    }
    if (FAILED(hr)) {
        return hr;
    }
    data = reinterpret_cast<const char*>(readBuffer.items);
    size = got;
    return S_OK;
}

// Like the two setters below, returns the old setting so that a caller can put it back.
bool setZipSource(bool on) {
    bool previous = zipSourceOn;
    zipSourceOn = on;
    return previous;
}

bool setPackSource(bool on) {
    bool previous = packSourceOn;
    packSourceOn = on;
    return previous;
}

bool setLooseFileSource(bool on) {
    bool previous = looseFileSourceOn;
    looseFileSourceOn = on;
    return previous;
}

// Takes effect when the buffer is next made: at the first read, or at the first one after
// releaseReadBuffer.
void setReadBufferCapacity(int n) {
    readBufferInitialCapacity = n;
}

// The buffer's present room, not the number given to setReadBufferCapacity: 0 before the first
// read, and larger after a big file.
int getReadBufferCapacity() {
    platform::ScopedLock hold(readLock);
    return readBuffer.count;
}

void releaseReadBuffer() {
    platform::ScopedLock hold(readLock);
    readBuffer.clear();
}

// Reads into the caller's buffer with one pass over the sources, without growth or retries. If the
// pack or loose file needs more room, the result is E_OUTOFMEMORY with the needed size in *size.
HRESULT readResourceFileDirect(const char* name, const char* packPath, void* buffer, uint32_t* size) {
    if (name == nullptr || buffer == nullptr || size == nullptr) {
        return E_INVALIDARG;
    }
    return readFromSources(name, packPath, buffer, size);
}

String getDataPackPath() {
    static const String path("zorp.pak");
    return path;
}

HRESULT readFromPack(const char* name, const char* packPath, void* buffer, uint32_t* size) {
    if (packPath == nullptr || size == nullptr) {
        return E_INVALIDARG;
    }
    // The pack is opened on first use. Once it is loaded packPath no longer chooses the file,
    // though it must still not be null.
    if (!packReader.isLoaded() && !packReader.open(packPath)) {
        return E_FAIL;
    }
    uint32_t offset = 0;
    uint32_t entrySize = 0;
    int index = 0;
    if (!packReader.find(name, offset, entrySize, index)) {
        return E_FAIL;
    }
    // Checked before the buffer, so a null buffer with *size 0 can be used to ask for an entry's
    // size.
    if (entrySize > *size) {
        *size = entrySize;
        return E_OUTOFMEMORY;
    }
    if (entrySize > 0 && buffer == nullptr) {
        return E_INVALIDARG;
    }
    size_t got = 0;
    if (!packReader.file.seek(offset) || !packReader.file.read(buffer, entrySize, got)) {
        return E_FAIL;
    }
    *size = static_cast<uint32_t>(got);
    return S_OK;
}

HRESULT readLooseFile(const char* name, const char* /*packPath*/, void* buffer, uint32_t* size) {
    if (name == nullptr) {
        return E_FAIL;
    }
    if (size == nullptr) {
        return E_INVALIDARG;
    }
    // A negative size means it could not be read, as for a missing file. The upper bound keeps the
    // value within the 32-bit *size.
    int64_t firstSize = platform::fileSize(name);
    if (firstSize < 0 || firstSize > int64_t(UINT32_MAX)) {
        return E_FAIL;
    }
    if (firstSize > *size) {
        *size = static_cast<uint32_t>(firstSize);
        return E_OUTOFMEMORY;
    }
    if (buffer == nullptr) {
        return E_INVALIDARG;
    }
    platform::File file = platform::File::openRead(name);
    if (!file.isOpen()) {
        return E_FAIL;
    }
    // Asked again on the open file, as it may have grown since the first look; reading only
    // firstSize bytes would then cut it off.
    int64_t secondSize = file.size();
    if (secondSize > firstSize) {
        *size = secondSize > int64_t(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(secondSize);
        return E_OUTOFMEMORY;
    }
    size_t got = 0;
    if (!file.read(buffer, static_cast<size_t>(firstSize), got)) {
        return E_FAIL;
    }
    if (got + 2 <= static_cast<uint64_t>(firstSize)) {
        static_cast<char*>(buffer)[got] = 0;
    }
    // The bytes actually read: a file that shrank between the size and the read is shorter.
    *size = static_cast<uint32_t>(got);
    return S_OK;
}
