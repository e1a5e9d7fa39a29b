#pragma once

namespace sv2::platform {

// Hands the memory that the C library's allocator holds free back to the system, wherever it lies
// in the heap.
//
// The allocator gives memory back by itself only from the top of its heap. After the first big
// load of a process, the blocks its own caches keep (and those the program made meanwhile) lie
// above what the load freed, so closing a 20 MB document would leave about 10 MB resident for the
// rest of the process's life. This walks the heap instead and gives back every free page.
//
// The walk costs a few milliseconds after a big load, and memory given back is faulted in again by
// the next load, so callers use it only after freeing a great deal at once: closing a big
// document or catalog, or the end of an editing run.
void ReturnFreedMemory();

} // namespace sv2::platform
