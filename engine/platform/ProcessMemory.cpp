#include "engine/platform/ProcessMemory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ProcessMemory::ReturnLargeBuffers() {
#if defined(__GLIBC__)
    // Setting the bound by hand also turns off glibc's raising of it.
    mallopt(M_MMAP_THRESHOLD, kLargeBuffer);
#endif
}

}  // namespace engine
