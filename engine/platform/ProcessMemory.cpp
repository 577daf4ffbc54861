#include "engine/platform/ProcessMemory.h"

#include <cstdio>
#include <cstdlib>  // defines __GLIBC__ on glibc
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
// A "Vm...:  N kB" line of /proc/self/status, in bytes; 0 when missing.
std::size_t StatusBytes(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    unsigned long kb = 0;
    const std::size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, keyLength) == 0) {
            if (std::sscanf(line + keyLength, "%lu", &kb) != 1) kb = 0;
            break;
        }
    std::fclose(f);
    return static_cast<std::size_t>(kb) * 1024;
}
}  // namespace

void ProcessMemory::ReturnLargeBuffers() {
#if defined(__GLIBC__)
    // Setting the bound by hand also turns off glibc's raising of it.
    mallopt(M_MMAP_THRESHOLD, kLargeBuffer);
#endif
}

std::size_t ProcessMemory::ResidentBytes() {
    return StatusBytes("VmRSS:");
}

std::size_t ProcessMemory::PeakResidentBytes() {
    return StatusBytes("VmHWM:");
}

}  // namespace engine
