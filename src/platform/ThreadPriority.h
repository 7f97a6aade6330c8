#pragma once
// Work that nobody waits for yet (pictures for later, objects for other processes) runs on
// threads that give way to the window's thread and the keyboard worker: on a machine with two
// cores they otherwise share the processor with the start's first paint and the keyboard's
// first reading.

namespace raderu {

// Lowers the calling thread's scheduling priority (nice 10). Threads made afterwards by it
// inherit it; the process's other threads keep theirs.
void LowerThisThreadPriority();

}  // namespace raderu
