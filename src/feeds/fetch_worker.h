// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace nimbrel {

// Runs the job on a new thread and returns at once; false when no thread could be started. The
// thread does not hold up the end of the process.
bool start_fetch_worker(std::function<void()> job);

// Lets go of `held` on a worker thread when it is the last owner, so that freeing a large result
// (thousands of records and their texts) never holds up the caller; here when no thread starts.
void release_on_worker(std::shared_ptr<const void> held);

// Workers whose job has not finished yet.
int fetch_workers_in_flight();

// Waits for the threads of finished jobs to end completely (their thread-local clean-up
// included). True when no worker is left, so the process may end normally; false while some job
// still runs, and then the process must not run static destructors under it.
bool join_finished_fetch_workers();

}  // namespace nimbrel
