// Sounds read by name into items of the sound library.
#include "sound/SoundLoader.h"

#include "framework/FileSource.h"

#include <new>

bool isSampleName(const String& name) {
    return name.find(".wav") >= 0 || name.find(".WAV") >= 0 || name.find(".ogg") >= 0;
}

HRESULT SoundLoader::load(const String& name, SoundItem*& item, const char* packPath) {
    item = nullptr;
    SoundItem* made = new (std::nothrow) SoundItem;
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    bool loaded;
    {
        // Held while the library copies the bytes out of the shared read buffer.
        platform::ScopedLock hold(readLock);
        const char* data = nullptr;
        uint32_t size = 0;
        const HRESULT hr = readResourceFile(name.cStr(), packPath, data, size);
        if (FAILED(hr)) {
            delete made;
            return hr;
        }
        loaded = isSampleName(name) ? made->loadSample(data, size) : made->loadSong(data, size);
    }
    if (!loaded) {
        delete made;
        return E_FAIL;
    }
    item = made;
    return 0;
}

HRESULT SoundLoader::release(const String&, SoundItem* item) {
    if (item != nullptr) {
        item->release();
        delete item;
    }
    return 0;
}
