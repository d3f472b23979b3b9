#pragma once

// The threads of Qt's global thread pool, asked for by the program and kept.
// Qt's raster painting splits large fills, image conversions and smooth
// scaling over the global pool and waits for the parts; the chart image
// tasks run there too. The pool has two faults this class keeps away from
// the program:
// - When the pool starts a new thread for a part and the system refuses the
//   thread (no memory for its stack, a process limit), the part is lost and
//   the wait for it never ends: a paint would freeze the program.
// - A thread the system refused counts as busy for ever. A pool whose
//   threads were all refused hands every part to its queue and runs none:
//   the first paint would wait for good. And the pool's own wait at the
//   program's end would never end either.
// So the pool never makes a thread on its own: its maximum is always the
// number of threads this class has given it, each of them asked for by a
// task that holds its thread until all are handed out, so that the pool is
// full from then on and hands every later part to a thread it already has
// (or queues it for one). Before it asks, a thread of its own is made and
// ended as a trial; when the system refuses that one, the pool is not asked
// and stays as it was. Start-up asks for one thread only: painting needs no
// more, and the program does not pay for more until work runs in parallel
// (Ensure, by the chart images).

#include <chrono>

class CGlobalPoolThreads
{
public:
    // Start-up, before any window: makes the pool keep its threads for good
    // and gives it a first running thread, trying again every retryEvery
    // while the system refuses threads, until giveUpAfter. False when no
    // thread could be started: nothing may be painted then, as every paint
    // would wait for the pool for good.
    static bool Start(std::chrono::milliseconds giveUpAfter = std::chrono::seconds(15),
                      std::chrono::milliseconds retryEvery = std::chrono::milliseconds(100));

    // Grows the pool to count threads (never shrinks it), from the thread of
    // the application object only (elsewhere nothing is done). A pool with
    // no running thread is also given a new one. Waits, at most timeLimit,
    // only for a thread of a pool that had none running. The pool's threads
    // afterwards (its maximum). Throws std::bad_alloc when memory runs out,
    // before the pool is changed.
    static int Ensure(int count, std::chrono::milliseconds timeLimit = std::chrono::seconds(1));

    // The pool's threads known to have started.
    static int GetRunning();

    // Whether the pool can end its threads at the program's end: false when
    // a thread it asked for was refused, as the pool then waits for that
    // thread for good. Then the process must end without that wait.
    static bool CanStop();
    // The end of the process with exitCode. When the pool cannot stop
    // (CanStop), its wait at the application object's end would last for
    // good: then the process ends here, once the log and every stream are
    // written. Otherwise exitCode, for main to return.
    static int EndProcess(int exitCode);
};
