/*
 * Runs jobs on up to maxWorkers threads while the calling thread creates, watches and finishes
 * them. Only a job's run() happens on a worker; the start, whileWaiting and finish steps all run
 * on the calling thread, one at a time. Jobs start in index order but may finish in another. The
 * call returns once each started job has been joined and finished.
 */
#include "BatchRunner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace render
{
namespace
{
struct Running
{
    int index = 0;
    std::unique_ptr<BatchJob> job;
    std::thread thread;
    bool done = false; // guarded by the batch's mutex
    bool ok = false;
};
} // namespace

void runBatch (int numJobs, int maxWorkers, const BatchSteps& steps)
{
    std::mutex mutex;
    std::condition_variable jobEnded;
    std::list<Running> running; // a list, so each worker's entry stays where it is
    int next = 0;

    while (next < numJobs || ! running.empty())
    {
        // At least one worker is allowed, since with a limit of 0 no job would start and the outer
        // loop would not end.
        for (; next < numJobs && (int) running.size() < std::max (1, maxWorkers); ++next)
        {
            auto job = steps.start (next);
            // A null job takes no worker and gets no finish step.
            if (job == nullptr)
                continue;

            auto& entry = running.emplace_back();
            entry.index = next;
            entry.job = std::move (job);
            entry.thread = std::thread ([&entry, &mutex, &jobEnded]
            {
                const bool ok = entry.job->run();
                {
                    const std::lock_guard<std::mutex> lock (mutex);
                    entry.ok = ok;
                    entry.done = true;
                }
                jobEnded.notify_all();
            });
        }

        // Happens when the remaining starts all gave null; there is nothing to wait for, and the
        // loop condition ends the batch.
        if (running.empty())
            continue;

        {
            std::unique_lock<std::mutex> lock (mutex);
            // The condition is tested before waiting, so a job that ended earlier is not missed.
            // The 250 ms limit keeps whileWaiting being called while long jobs run.
            jobEnded.wait_for (lock, std::chrono::milliseconds (250), [&running]
            {
                return std::any_of (running.begin(), running.end(), [] (const Running& r) { return r.done; });
            });
        }

        if (steps.whileWaiting)
            steps.whileWaiting();

        for (auto entry = running.begin(); entry != running.end();)
        {
            bool done;
            {
                const std::lock_guard<std::mutex> lock (mutex);
                done = entry->done;
            }
            if (! done)
            {
                ++entry;
                continue;
            }

            // Must precede the erase, because destroying a thread that is still joinable
            // terminates the program. After it, ok can be read without the lock.
            entry->thread.join();
            if (steps.finish)
                steps.finish (entry->index, *entry->job, entry->ok);
            entry = running.erase (entry); // destroys the job here, on the calling thread
        }
    }
}
} // namespace render
