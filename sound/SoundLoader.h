// The loader of the sound caches: reads a sound by name through the file layer and hands its
// bytes to the sound library as an effect sample or a music module.
#pragma once

#include "framework/ResourceLoader.h"
#include "sound/SoundItem.h"

class SoundLoader : public ResourceLoader<SoundItem*> {
public:
    // 0 with a new item; the read's failure; E_OUTOFMEMORY when no item can be had; E_FAIL
    // when the library refuses the bytes. A name holding ".wav", ".WAV" or ".ogg" (exact
    // case, anywhere) becomes a sample, any other a song.
    HRESULT load(const String& name, SoundItem*& item, const char* packPath) override;
    // Releases and deletes the item (null is ignored); 0.
    HRESULT release(const String& name, SoundItem* item) override;
};

// True for the names SoundLoader::load makes samples of.
bool isSampleName(const String& name);

// The one loader of both caches; defined with the sound manager, which it must outlive.
extern SoundLoader soundLoader;
