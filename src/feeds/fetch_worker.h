#pragma once

#include <functional>

namespace nimbrel {

// Runs the job on a new detached thread and returns at once; false when no thread could be
// started. The thread does not hold up the end of the process.
bool start_fetch_worker(std::function<void()> job);

// Workers that have not finished yet. At exit, a process with none left may end normally;
// with some still running it must not run static destructors under them.
int fetch_workers_in_flight();

}  // namespace nimbrel
