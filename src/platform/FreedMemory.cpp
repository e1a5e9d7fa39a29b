#include "platform/FreedMemory.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sv2::platform {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    // 0: keep no slack at the top; free pages in the middle of the heap are given back too.
    malloc_trim(0);
#endif
}

} // namespace sv2::platform
