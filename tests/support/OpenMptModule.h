// libopenmpt as the tests' judge of tracker modules: a module opened from bytes in memory,
// closed with the object, and the library's strings taken over and freed.
#pragma once

#include <libopenmpt/libopenmpt.h>

#include <memory>
#include <string>

namespace testsupport {

using OpenMptModule = std::unique_ptr<openmpt_module, void (*)(openmpt_module*)>;

// Null when libopenmpt does not take the bytes for a module.
inline OpenMptModule openModule(const void* data, size_t size) {
    return OpenMptModule(openmpt_module_create_from_memory2(data, size, nullptr, nullptr, nullptr, nullptr,
                                                            nullptr, nullptr, nullptr),
                         openmpt_module_destroy);
}

// The text of a string libopenmpt returned, which is freed.
inline std::string takeString(const char* s) {
    std::string out = s ? s : "";
    openmpt_free_string(s);
    return out;
}

} // namespace testsupport
