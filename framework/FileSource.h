// The one entry through which game files addressed by name are read: a zip archive, the data
// pack "zorp.pak" and plain files on disk, each tried while its switch is on, with the result
// delivered in one shared buffer owned by this unit.
//
// Every source follows one size protocol: on entry *size is the room in the buffer; on
// success the bytes are in the buffer, *size is their count and the result is S_OK; when the
// room is too small nothing is read, *size is set to the bytes needed and the result is
// E_OUTOFMEMORY; any other failure returns E_FAIL or E_INVALIDARG and leaves *size alone.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"
#include "platform/Lock.h"
#include "platform/Win32Types.h"

#include <cstdint>

// The shared read buffer: its `count` is its usable size; it grows on demand, never shrinks.
extern DynArray<uint8_t> readBuffer;
// The size readBuffer is given when it is (re)made.
extern int readBufferInitialCapacity;
// Guards readBuffer and the data pack's reader. The image and sound caches take their own
// locks before this one, never after.
extern platform::RecursiveLock readLock;
extern bool zipSourceOn;
extern bool packSourceOn;
extern bool looseFileSourceOn;

// Reads the named file through the enabled sources into readBuffer (growing it once to the
// size needed, then retrying failures ten times, 1 ms apart). On success data points into
// readBuffer and stays valid only until the next read from any thread: decode or copy it
// first, and read from one thread only.
HRESULT readResourceFile(const char* name, const char* packPath, const char*& data, uint32_t& size);

// Each switch setter returns the switch's previous value, so that a caller can restore it.
bool setZipSource(bool on);
bool setPackSource(bool on);
bool setLooseFileSource(bool on);

// Sets readBufferInitialCapacity (effective when the buffer is next made).
void setReadBufferCapacity(int n);
// The current usable size of readBuffer.
int getReadBufferCapacity();
// Frees readBuffer; the next read makes it again.
void releaseReadBuffer();

// The source chain once into the caller's buffer: no lock, no shared buffer, no retries.
// E_INVALIDARG for a null name, buffer or size.
HRESULT readResourceFileDirect(const char* name, const char* packPath, void* buffer, uint32_t* size);

// "zorp.pak": the data pack lies in the current folder.
String getDataPackPath();

// The sources; readFromZip lives with the zip code.
HRESULT readFromPack(const char* name, const char* packPath, void* buffer, uint32_t* size);
HRESULT readLooseFile(const char* name, const char* packPath, void* buffer, uint32_t* size);
