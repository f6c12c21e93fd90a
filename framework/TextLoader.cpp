// Whole text files copied out of the shared read buffer into blocks of their own.
#include "framework/TextLoader.h"

#include "framework/Allocation.h"
#include "framework/FileSource.h"

#include <cstring>

TextLoader textLoader;

HRESULT TextLoader::load(const String& name, char*& block, const char* packPath) {
    block = nullptr;
    // Held over the copy as well, so that no other read reuses the shared buffer before the
    // bytes are out of it.
    platform::ScopedLock hold(readLock);
    const char* data = nullptr;
    uint32_t size = 0;
    HRESULT hr = readResourceFile(name.data, packPath, data, size);
    if (FAILED(hr)) {
        return hr;
    }
    char* copy = static_cast<char*>(allocBytes(size_t(size) + 1));
    if (copy == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (size > 0) {
        std::memcpy(copy, data, size);
    }
    copy[size] = 0;
    block = copy;
    return S_OK;
}

HRESULT TextLoader::release(const String& /*name*/, char* block) {
    freeBytes(block);
    return 0;
}
