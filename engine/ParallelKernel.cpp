#include "ParallelKernel.h"

#include "EcaModel.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>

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
    return chosen > 0 ? chosen : std::max(omp_get_num_procs(), 1);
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
    model_ = {vectors,
              static_cast<int>(inputs),
              static_cast<int>(outputs),
              input_.data(),
              discrete_.data(),
              output_.data(),
              plan.localErrors ? filtrationErrors_.data() : nullptr,
              plan.localErrors ? verificationErrors_.data() : nullptr,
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

    if (threads_ == 1 || groups <= 1) {
        work(0);
    } else {
#pragma omp parallel num_threads(threads_)
        work(omp_get_thread_num());
    }
    progress(done.load());
}
