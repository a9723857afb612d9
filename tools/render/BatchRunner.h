#pragma once

#include <functional>
#include <memory>

namespace render
{
// One unit of work whose heavy part may run on any thread.
class BatchJob
{
public:
    virtual ~BatchJob() = default;

    // Runs on a worker thread; false when it failed.
    virtual bool run() = 0;
};

struct BatchSteps
{
    // Makes job `index`, or nothing when it cannot start (having said why).
    std::function<std::unique_ptr<BatchJob> (int index)> start;

    // After the job ran, before it is destroyed.
    std::function<void (int index, BatchJob& job, bool ok)> finish;

    // Now and then while jobs run (about four times a second).
    std::function<void()> whileWaiting;
};

// Runs the jobs, up to maxWorkers at once, each on a thread of its own. Every job is made,
// finished and destroyed on the calling thread: plug-in processors are built on the framework's
// message thread (their parameter trees start timers there and expect to be torn down there),
// while the audio work goes to the workers, as a host's audio threads would do it.
void runBatch (int numJobs, int maxWorkers, const BatchSteps& steps);
} // namespace render
