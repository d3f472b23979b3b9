#pragma once

// The threads of Qt's global thread pool, started once and kept. Qt's
// raster painting splits large fills, image conversions and smooth scaling
// over the global pool and waits for the parts; the chart image tasks run
// there too. When the pool starts a new thread for a part and the system
// refuses the thread (no memory for its stack, a process limit), the part
// is lost and the wait never ends: the program would freeze in a paint, as
// a progress bar's repaint during a long command. With all of the pool's
// threads started at start-up and never let go, the pool hands every later
// part to a thread it already has and never needs to create one.

#include <chrono>

class CGlobalPoolThreads
{
public:
    // Makes the pool keep its threads for good and starts as many as it may
    // run at once (its maximum thread count), each waiting for work. Waits
    // until every thread has started, at most timeLimit (a thread the system
    // refused never starts). The number of threads started.
    static int Keep(std::chrono::milliseconds timeLimit = std::chrono::seconds(5));
};
