#pragma once
// Giving memory back to the system: the program lives in the tray all day, so the pictures of
// a window it closed must not stay in the allocator's free lists.

namespace raderu {

// Makes every block of 1 MiB or more (a window's pictures) a mapping of its own, unmapped
// when freed. glibc otherwise raises that threshold after the first such free and keeps later
// pictures in its heaps for good. Not lower: Qt's buffers for each repaint (a few hundred
// KiB) would then be mapped, faulted in and unmapped at every frame of the effect preview,
// which cost it a third more processor time. Called once, before anything is allocated in
// bulk.
void MapLargeBlocksApart();

// Returns the free memory at the top of the allocator's heaps, those of worker threads
// included (after a window's pictures were freed).
void ReturnFreedMemory();

}  // namespace raderu
