#include "platform/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace raderu {

void MapLargeBlocksApart() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  // Fixing the threshold also fixes the heap's trim threshold at 128 KiB: the top of the heap
  // would be given back and taken again at every repaint. Twice the mapping threshold, as
  // glibc itself would set it; ReturnFreedMemory gives back the rest when a window closes.
  mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace raderu
