#pragma once
// Giving memory back to the system: the program lives in the tray all day, so the pictures of
// a window it closed must not stay in the allocator's free lists.

namespace raderu {

// Makes every block of 128 KiB or more (any picture) a mapping of its own, unmapped when
// freed. glibc otherwise raises that threshold after the first such free and keeps later
// pictures in its heaps for good. Called once, before anything is allocated in bulk.
void MapLargeBlocksApart();

// Returns the free memory at the top of the allocator's heaps, those of worker threads
// included (after a window's pictures were freed).
void ReturnFreedMemory();

}  // namespace raderu
