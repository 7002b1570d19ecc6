#pragma once
// Splitting a pixel loop over the processor cores the program may run on: the
// calling thread takes one piece and a few pooled threads the others. The
// pieces must be independent of each other and must not throw.
#include <functional>

namespace Parallel {

// Threads a loop is split over: the cores this process may run on (its CPU
// affinity, so `taskset -c 0,1` gives 2), at most MaxThreads.
constexpr int MaxThreads = 4;
int Threads();

// Runs body(begin, end) over the whole of [0, count) in up to Threads()
// pieces of at least `minPiece` each, and returns when every piece is done.
// Called from inside a piece, it runs the whole range on the calling thread.
void For(int count, int minPiece, const std::function<void(int begin, int end)> &body);

} // namespace Parallel
