// The loader interface of the named resource caches: it makes an object for a name and
// destroys the objects it made. T is the object's pointer type (Bitmap*, char*, ...).
#pragma once

#include "framework/String.h"
#include "platform/Win32Types.h"

template <typename T> class ResourceLoader {
public:
    virtual ~ResourceLoader() = default;
    // Makes a new object for the name; a non-negative code on success (object stored), a
    // negative one on failure. The argument is the data pack path's characters.
    virtual HRESULT load(const String& name, T& object, const char* argument) = 0;
    // Destroys an object that load made; returns 0.
    virtual HRESULT release(const String& name, T object) = 0;
};
