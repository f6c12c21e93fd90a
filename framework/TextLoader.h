// A loader of whole text files through the file layer: each object is a heap block holding
// the file's bytes followed by one NUL.
#pragma once

#include "framework/ResourceLoader.h"

class TextLoader : public ResourceLoader<char*> {
public:
    // Reads the named file with readResourceFile; E_OUTOFMEMORY when the block cannot be had,
    // else the read's failure. The block is freed by release.
    HRESULT load(const String& name, char*& block, const char* packPath) override;
    // Frees a block from load (null is ignored); returns 0.
    HRESULT release(const String& name, char* block) override;
};

extern TextLoader textLoader;
