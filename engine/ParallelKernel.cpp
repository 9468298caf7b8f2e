#include "ParallelKernel.h"

#include "EcaModel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> chosenDefaultThreads{0};

LaneModel::Width widthRule(int penaltyMethod)
{
    switch (penaltyMethod) {
    case EcaModel::Dynamic:
        return LaneModel::Dynamic;
    case EcaModel::NearestNeighbour:
        return LaneModel::NearestNeighbour;
    default:
        return LaneModel::Static;
    }
}

}  // namespace

int ParallelKernel::defaultThreads()
{
    const int chosen = chosenDefaultThreads.load();
    if (chosen > 0)
        return chosen;
    // The cores this process may run on, which a container or taskset may make fewer than the
    // machine has.
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::max(CPU_COUNT(&cores), 1);
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

void ParallelKernel::setDefaultThreads(int threads)
{
    chosenDefaultThreads.store(std::max(threads, 0));
}

ParallelKernel::ParallelKernel(const KernelPlan& plan, int tasks, ParallelOptions options)
    : kernels_(options.kernels ? options.kernels : &LaneKernels::preferred()),
      threads_(std::clamp((tasks + kernels_->lanes - 1) / kernels_->lanes, 1,
                          options.threads > 0 ? options.threads : defaultThreads()))
{
    const int vectors = plan.usableCount();
    const std::size_t inputs = plan.inputs.size();
    const std::size_t outputs = plan.outputs.size();
    input_.reserve(static_cast<std::size_t>(vectors) * inputs);
    output_.reserve(static_cast<std::size_t>(vectors) * outputs);
    for (const float* row : plan.rows) {
        for (int position : plan.inputs)
            input_.push_back(row[position]);
        for (int position : plan.outputs)
            output_.push_back(row[position]);
    }
    discrete_ = plan.discrete;
    inputPositions_ = plan.inputs;
    if (plan.localErrors) {
        // Taking the absolute value is exact: the unsigned estimate may as well read it ready made.
        const auto pack = [&](const std::vector<const float*>& rows, std::vector<float>& packed) {
            packed.reserve(static_cast<std::size_t>(vectors) * outputs);
            for (const float* row : rows)
                for (std::size_t l = 0; l < outputs; ++l)
                    packed.push_back(plan.unsignedErrors ? std::fabs(row[l]) : row[l]);
        };
        pack(plan.filtrationErrors, filtrationErrors_);
        pack(plan.verificationErrors, verificationErrors_);
    }
    // By the bits, which order floats that are not negative as their values do: the maximum of
    // subnormal values would be arithmetic on them, which some processors finish slowly.
    const auto largestOf = [&](const std::vector<float>& packed) {
        for (std::size_t l = 0; l < outputs; ++l) {
            std::uint32_t most = 0;
            for (std::size_t n = l; n < packed.size(); n += outputs)
                most = std::max(most, std::bit_cast<std::uint32_t>(packed[n]) & 0x7fffffffu);
            const float smallestNormal = std::numeric_limits<float>::min();
            largest_.push_back(most > 0x7f800000u ? std::numeric_limits<float>::infinity()
                               : most < std::bit_cast<std::uint32_t>(smallestNormal) ? smallestNormal
                                                                                     : std::bit_cast<float>(most));
        }
    };
    largestOf(output_);
    if (plan.localErrors) {
        largestOf(filtrationErrors_);
        largestOf(verificationErrors_);
    }
    model_ = {vectors,
              static_cast<int>(inputs),
              static_cast<int>(outputs),
              input_.data(),
              discrete_.data(),
              output_.data(),
              plan.localErrors ? filtrationErrors_.data() : nullptr,
              plan.localErrors ? verificationErrors_.data() : nullptr,
              largest_.data(),
              plan.penalty,
              widthRule(plan.penaltyMethod)};

    const auto lanes = static_cast<std::size_t>(kernels_->lanes);
    threadWork_.resize(static_cast<std::size_t>(threads_));
    for (ThreadWork& thread : threadWork_) {
        thread.caseInputs.resize(inputs * lanes);
        thread.self.resize(lanes);
        thread.work.resize(static_cast<std::size_t>(vectors) * lanes);
        thread.codes.resize(lanes);
        thread.results.resize(3 * outputs * lanes);
        float* results = thread.results.data();
        thread.group = {thread.caseInputs.data(), thread.self.data(), false,
                        thread.work.data(),       thread.codes.data(), results,
                        results + outputs * lanes, results + 2 * outputs * lanes};
    }
}

void ParallelKernel::run(int tasks, bool errorRows, bool withFiltration,
                         const std::function<const float*(int task, int& self)>& caseOf,
                         const std::function<bool(int task, const LaneGroup& group, int lane)>& takeLane,
                         const std::function<void(int done)>& progress)
{
    const int lanes = kernels_->lanes;
    const int groups = (tasks + lanes - 1) / lanes;
    const auto kernel = errorRows ? kernels_->errorRows : kernels_->predict;
    std::atomic<int> nextGroup{0};
    std::atomic<int> done{0};
    std::atomic<bool> stopped{false};

    const auto work = [&](int thread) {
        ThreadWork& own = threadWork_[static_cast<std::size_t>(thread)];
        LaneGroup& group = own.group;
        group.self = errorRows ? own.self.data() : nullptr;
        group.withFiltration = withFiltration;
        while (!stopped.load(std::memory_order_relaxed)) {
            const int index = nextGroup.fetch_add(1);
            if (index >= groups)
                break;
            const int first = index * lanes;
            const int count = std::min(lanes, tasks - first);
            // Lanes beyond the last task repeat it; their results are not collected.
            for (int lane = 0; lane < lanes; ++lane) {
                const float* values = caseOf(first + std::min(lane, count - 1), own.self[static_cast<std::size_t>(lane)]);
                for (std::size_t j = 0; j < inputPositions_.size(); ++j)
                    own.caseInputs[j * static_cast<std::size_t>(lanes) + static_cast<std::size_t>(lane)] =
                        values[inputPositions_[j]];
            }
            kernel(model_, group);
            for (int lane = 0; lane < count; ++lane)
                if (!takeLane(first + lane, group, lane))
                    stopped.store(true);
            done.fetch_add(count);
            if (thread == 0)
                progress(done.load());
        }
    };

    // An exception from a callback (a progress callback that cancels, a bad_alloc) ends the run as it
    // ends the sequential reference: it is kept, the other threads finish their group and stop, and
    // it is thrown again here on the caller's thread. Escaping a thread, it would end the process.
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto guarded = [&](int thread) {
        try {
            work(thread);
        } catch (...) {
            stopped.store(true);
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    // Threads the system will not start (no memory for their stacks, a limit on processes) are
    // simply not there: the groups go to the threads that run, the calling thread at least, and
    // the results are the same for any number of threads.
    std::vector<std::thread> helpers;
    if (threads_ > 1 && groups > 1) {
        try {
            helpers.reserve(static_cast<std::size_t>(threads_ - 1));
            for (int thread = 1; thread < threads_; ++thread)
                helpers.emplace_back(guarded, thread);
        } catch (const std::exception&) {
            // std::system_error or std::bad_alloc: the threads started so far do the work.
        }
    }
    guarded(0);
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    progress(done.load());
}
