#pragma once

namespace tarnex {

// The C library hands freed memory back to the system as soon as a little of it lies free at
// the top of a heap, and it lowers the size from which a block is mapped on its own whenever such
// a block is freed. A report's worker (a thread of its own each run) builds tens of megabytes and
// frees them at its end: each run then took the same memory from the system again, a zeroed page
// at a time. Fixed bounds keep up to 128 MB freed for the next run and blocks below 32 MB in the
// heaps. Call it first thing in main, before any thread starts.
void limites_de_memoria_del_proceso();

}  // namespace tarnex
