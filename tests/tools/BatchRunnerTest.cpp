/*
 * Runs a batch of five with one worker and then with two, and checks from a shared log which
 * thread did what. Jobs write to the log from the calling thread and from workers, so its lists
 * sit behind a mutex and its counters are atomic. A job lingers in run until two have overlapped
 * or its patience ends, so the highest counts reflect the number of workers and not lucky timing.
 */
#include "BatchRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// Records on which thread it was made, run and destroyed, and how many jobs ran at once.
struct Log
{
    std::mutex mutex;
    std::vector<std::thread::id> madeOn, ranOn, destroyedOn;
    std::atomic<int> running { 0 };
    std::atomic<int> mostAtOnce { 0 };
    std::atomic<int> alive { 0 };
    std::atomic<int> mostAlive { 0 };
    std::chrono::milliseconds patience; // how long a job waits for another to run beside it

    void record (std::vector<std::thread::id>& list)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        list.push_back (std::this_thread::get_id());
    }
};

void raise (std::atomic<int>& most, int value)
{
    // A failed exchange reloads seen, so the loop ends once this value is stored or another thread
    // has stored one at least as high.
    for (int seen = most.load(); value > seen && ! most.compare_exchange_weak (seen, value);)
    {
    }
}

class RecordingJob final : public render::BatchJob
{
public:
    explicit RecordingJob (Log& l) : log (l)
    {
        log.record (log.madeOn);
        raise (log.mostAlive, ++log.alive);
    }

    ~RecordingJob() override
    {
        --log.alive;
        log.record (log.destroyedOn);
    }

    bool run() override
    {
        log.record (log.ranOn);
        raise (log.mostAtOnce, ++log.running);

        // A second worker, if there is one, starts meanwhile.
        const auto until = std::chrono::steady_clock::now() + log.patience;
        // mostAtOnce never falls, so after the first overlap later jobs return at once; with one
        // worker each job waits its full 50 ms.
        while (log.mostAtOnce.load() < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        --log.running;
        return true;
    }

private:
    Log& log;
};
} // namespace

TEST (BatchRunner, JobsAreMadeAndDestroyedOnTheCallingThreadAndRunOnWorkers)
{
    for (int workers : { 1, 2 })
    {
        SCOPED_TRACE (workers);
        Log log;
        log.patience = std::chrono::milliseconds (workers == 1 ? 50 : 5000);
        std::vector<int> finished;
        const auto caller = std::this_thread::get_id();

        render::BatchSteps steps;
        steps.start = [&] (int index) -> std::unique_ptr<render::BatchJob>
        {
            if (index == 2)
                return nullptr; // could not start: skipped
            return std::make_unique<RecordingJob> (log);
        };
        steps.finish = [&] (int index, render::BatchJob&, bool ok)
        {
            EXPECT_EQ (std::this_thread::get_id(), caller);
            EXPECT_TRUE (ok);
            finished.push_back (index);
        };

        render::runBatch (5, workers, steps);

        // Two workers may finish their jobs in either order.
        std::sort (finished.begin(), finished.end());
        EXPECT_EQ (finished, (std::vector<int> { 0, 1, 3, 4 }));
        // Four entries, since index 2 made no job.
        EXPECT_EQ (log.madeOn, std::vector<std::thread::id> (4, caller));
        EXPECT_EQ (log.destroyedOn, std::vector<std::thread::id> (4, caller));
        ASSERT_EQ (log.ranOn.size(), 4u);
        for (auto id : log.ranOn)
            EXPECT_NE (id, caller);
        EXPECT_EQ (log.mostAtOnce.load(), workers);
        // A job may exist only while a worker has room for it, so with one worker the next is made
        // after the last is destroyed.
        EXPECT_EQ (log.mostAlive.load(), workers);
    }
}
