// Images loaded by name, once, and shared: the image loader (BMP or JPEG from the file layer
// into a heap Bitmap) and the one global image cache over it.
#pragma once

#include "framework/NamedResourceCache.h"
#include "framework/ResourceLoader.h"
#include "framework/String.h"
#include "graphics/Bitmap.h"

class ImageLoader : public ResourceLoader<Bitmap*> {
public:
    // 0 with a new heap Bitmap; E_INVALIDARG for an empty name; E_OUTOFMEMORY; else the
    // failure of readResourceFile or of the decoder. A name holding ".jpg" (exact case) is
    // decoded as JPEG, any other as BMP. A decoder that fails part-way but hands back pixels
    // still gives its Bitmap (the rows it never reached are black).
    HRESULT load(const String& name, Bitmap*& bitmap, const char* packPath) override;
    // Releases the pixels and deletes the Bitmap (null is ignored); returns 0.
    HRESULT release(const String& name, Bitmap* bitmap) override;
};

extern ImageLoader imageLoader;
// Every image of the game by its name in the data pack ("gui\stub.bmp"); grows by 32.
extern NamedResourceCache<Bitmap*> imageCache;

// True when the image is cached or was loaded now (out, when given, receives it); false
// otherwise, also for a null name. A name that failed once fails at once from then on.
bool getImage(const String& name, Bitmap** out = nullptr);
bool getImage(const char* name, Bitmap** out = nullptr);
// Releases the named image and removes it from imageCache; nothing when it is not cached.
void unloadImage(const char* name);
