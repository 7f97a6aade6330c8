#include "platform/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ where glibc is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Under a sanitizer the sanitizer's allocator owns every block and glibc's heaps are never
// set up. malloc_trim would then set them up itself, and two threads trimming at once (a
// picture worker and the window's thread) crash inside glibc; there is nothing to give back.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RADERU_GLIBC_HEAP 0
#elif defined(__GLIBC__)
#define RADERU_GLIBC_HEAP 1
#else
#define RADERU_GLIBC_HEAP 0
#endif

namespace raderu {

void MapLargeBlocksApart() {
#if RADERU_GLIBC_HEAP
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  // Fixing the threshold also fixes the heap's trim threshold at 128 KiB: the top of the heap
  // would be given back and taken again at every repaint. Twice the mapping threshold, as
  // glibc itself would set it; ReturnFreedMemory gives back the rest when a window closes.
  mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
#endif
}

void ReturnFreedMemory() {
#if RADERU_GLIBC_HEAP
  malloc_trim(0);
#endif
}

}  // namespace raderu
