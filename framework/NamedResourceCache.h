// A cache of objects loaded by name through a ResourceLoader: each name is loaded once and
// shared until it is unloaded or the cache is cleared, and names that failed are remembered
// and refused from then on. Names compare exactly (case matters).
//
// The loader runs under the cache's lock; a loader reading through the file layer then takes
// the read lock, so the cache lock always comes first. A loader must not call back into the
// cache that is calling it.
#pragma once

#include "framework/DynArray.h"
#include "framework/ResourceLoader.h"
#include "framework/String.h"
#include "platform/Lock.h"
#include "platform/Win32Types.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

template <typename T> class NamedResourceCache {
public:
    // The loader is not owned; without one every operation answers E_POINTER.
    NamedResourceCache(ResourceLoader<T>* resourceLoader, int growStep) : loader(resourceLoader) {
        int step = growStep > 0 ? growStep : 1;
        objects.growBy = step;
        names.growBy = step;
        failedNames.growBy = 1;
    }

    virtual ~NamedResourceCache() {
        if (loader != nullptr) {
            platform::ScopedLock hold(lock);
            releaseAll();
        }
    }

    NamedResourceCache(const NamedResourceCache&) = delete;
    NamedResourceCache& operator=(const NamedResourceCache&) = delete;

    // 1 found, 0 loaded now, E_FAIL for a remembered failure or a load that produced no
    // object, the loader's negative code for a new failure, E_POINTER without a loader.
    // E_OUTOFMEMORY when the loaded object cannot be recorded (it is released again).
    virtual HRESULT getOrLoad(const String& name, T* out, const char* argument) {
        if (loader == nullptr) {
            return E_POINTER;
        }
        {
            platform::ScopedLock hold(lock);
            int i = indexOfLoaded(name);
            if (i >= 0) {
                if (out != nullptr) {
                    *out = *objects.at(i);
                }
                return 1;
            }
        }
        platform::ScopedLock hold(lock);
        if (rememberFailures && indexOfName(failedNames, name) >= 0) {
            return E_FAIL;
        }
        T object{};
        HRESULT hr = loader->load(name, object, argument);
        if (FAILED(hr)) {
            if (rememberFailures) {
                failedNames.append(name);
            }
            return hr;
        }
        if (object == T{}) {
            return E_FAIL;
        }
        // Both arrays or neither, so that names and objects stay in step.
        if (!names.append(name)) {
            loader->release(name, object);
            return E_OUTOFMEMORY;
        }
        if (!objects.append(object)) {
            names.count -= 1;
            loader->release(name, object);
            return E_OUTOFMEMORY;
        }
        if (out != nullptr) {
            *out = object;
        }
        return 0;
    }

    int count() {
        platform::ScopedLock hold(lock);
        return names.count;
    }

    // Finds the entry by object when one is given, else by name, releases it and removes it
    // (later entries move down). 0 removed, 1 not found, E_POINTER without a loader.
    HRESULT unload(const String& name, T object) {
        if (loader == nullptr) {
            return E_POINTER;
        }
        platform::ScopedLock hold(lock);
        int i = object != T{} ? objects.indexOf(object) : indexOfLoaded(name);
        if (i < 0) {
            return 1;
        }
        loader->release(*names.at(i), *objects.at(i));
        objects.removeAt(i, 1);
        names.removeAt(i, 1);
        positions.clear(); // the later entries moved down
        return 0;
    }

    // Releases every entry and frees both arrays; the remembered failures stay.
    HRESULT clear() {
        if (loader == nullptr) {
            return E_POINTER;
        }
        platform::ScopedLock hold(lock);
        releaseAll();
        return 0;
    }

    ResourceLoader<T>* loader;
    DynArray<T> objects;
    DynArray<String> names;
    DynArray<String> failedNames;
    bool rememberFailures = true;
    platform::RecursiveLock lock;

private:
    static std::size_t hashOf(const String& name) {
        return std::hash<std::string_view>{}(std::string_view(name.data, size_t(name.length)));
    }
    static bool sameName(const String& a, const String& b) {
        return a.length == b.length && (b.length == 0 || std::memcmp(a.data, b.data, size_t(b.length)) == 0);
    }

    // The position of a loaded name: through the hash index of the names (brought up to date
    // first), so that a level's hundreds of sprites each find their image at once rather than
    // by a walk over every image loaded.
    int indexOfLoaded(const String& name) {
        if (positions.empty() || indexed > names.count) {
            positions.clear();
            indexed = 0;
        }
        for (; indexed < names.count; ++indexed)
            positions.emplace(hashOf(*names.at(indexed)), indexed);
        int found = -1;
        const auto range = positions.equal_range(hashOf(name));
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second < names.count && sameName(*names.at(it->second), name) &&
                (found < 0 || it->second < found))
                found = it->second;
        }
        return found;
    }

    static int indexOfName(const DynArray<String>& list, const String& name) {
        for (int i = 0; i < list.count; ++i) {
            if (sameName(*list.at(i), name)) {
                return i;
            }
        }
        return -1;
    }

    void releaseAll() {
        for (int i = 0; i < objects.count; ++i) {
            loader->release(*names.at(i), *objects.at(i));
        }
        objects.clear();
        names.clear();
        positions.clear();
    }

    // Hash of each name of names[0 .. indexed) to its position.
    std::unordered_multimap<std::size_t, int> positions;
    int indexed = 0;
};
