// Work split over threads of their own, for the parts of a large text that can be read apart.
#pragma once

#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace zam {

// Runs work(0) .. work(count - 1), each but the first on a thread of its own and the first on the
// caller's; a failure (out of memory) reaches the caller once every thread is done.
template <typename Work> void runOnThreads(std::size_t count, Work work)
{
    std::vector<std::exception_ptr> failures(count);
    const auto run = [&](std::size_t k) {
        try {
            work(k);
        } catch (...) {
            failures[k] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (std::size_t k = 1; k < count; ++k)
        threads.emplace_back(run, k);
    if (count > 0)
        run(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace zam
