// Decoding images out of the file layer's shared buffer, and the global image cache.
#include "graphics/ImageLoader.h"

#include "framework/FileSource.h"
#include "graphics/BmpCodec.h"
#include "graphics/JpegCodec.h"

#include <new>

// The loader before the cache: the cache's destructor at exit releases through it.
ImageLoader imageLoader;
NamedResourceCache<Bitmap*> imageCache(&imageLoader, 32);

HRESULT ImageLoader::load(const String& name, Bitmap*& bitmap, const char* packPath) {
    bitmap = nullptr;
    Bitmap* made = new (std::nothrow) Bitmap;
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    if (name.length == 0) {
        delete made;
        return E_INVALIDARG;
    }
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    HRESULT hr;
    {
        // Held over the decoding as well, so that no other read can reuse the shared buffer
        // while the decoder reads from it.
        platform::ScopedLock hold(readLock);
        const char* data = nullptr;
        uint32_t size = 0;
        hr = readResourceFile(name.data, packPath, data, size);
        if (FAILED(hr)) {
            delete made;
            return hr;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(data);
        hr = name.find(".jpg") >= 0 ? decodeJpeg(bytes, size, &pixels, &width, &height)
                                    : decodeBmp(bytes, size, &pixels, &width, &height);
    }
    if (pixels != nullptr) {
        made->attach(pixels, width, height);
        if (made->pixels != pixels) {
            // The decoders accept sides a Bitmap cannot hold (over 65535): refuse the image.
            Bitmap::freePixels(pixels);
            delete made;
            return E_FAIL;
        }
    } else if (FAILED(hr)) {
        delete made;
        return hr;
    }
    bitmap = made;
    return 0;
}

HRESULT ImageLoader::release(const String& /*name*/, Bitmap* bitmap) {
    if (bitmap != nullptr) {
        bitmap->release();
        delete bitmap;
    }
    return 0;
}

bool getImage(const String& name, Bitmap** out) {
    String packPath = getDataPackPath();
    HRESULT hr = imageCache.getOrLoad(name, out, packPath.cStr());
    return hr == 0 || hr == 1;
}

bool getImage(const char* name, Bitmap** out) {
    if (name == nullptr) {
        return false;
    }
    return getImage(String(name), out);
}

void unloadImage(const char* name) {
    if (name != nullptr) {
        imageCache.unload(String(name), nullptr);
    }
}
