#pragma once

#include "KernelPlan.h"
#include "LaneKernels.h"

#include <functional>
#include <vector>

// How the fast engine runs: on how many threads (0: the process's default, normally every core) and
// with which vector kernels (none: LaneKernels::preferred()).
struct ParallelOptions {
    int threads = 0;
    const LaneKernels* kernels = nullptr;
};

// The fast engine's share of a run: the usable model vectors of a plan packed for the vector kernels,
// and the work memory of every thread (one double per model vector and lane), made once per run. Rows
// (cases, or model vectors of the error distribution) go to the threads in groups of one row per lane;
// each row's sums run in model-vector order, so no result depends on the thread count or the grouping.
class ParallelKernel {
public:
    // For a run of `tasks` rows: no more threads than they can keep busy. Throws std::bad_alloc when
    // the memory is not there.
    ParallelKernel(const KernelPlan& plan, int tasks, ParallelOptions options);

    // The thread count of runs that ask for none: every core the process may use, until set otherwise.
    static int defaultThreads();
    // 0 returns to every core.
    static void setDefaultThreads(int threads);

    // Runs tasks 0 to `tasks` - 1 (as many as the constructor was told) in groups of consecutive tasks,
    // one per lane, started in increasing order. `caseOf(task, self)` answers the values of a task's
    // case in variable order and, for error rows, sets `self` to its own model vector (an index into
    // the usable ones). After the kernel, `takeLane(task, group, lane)` collects a lane's results; it
    // runs on any thread, at the same time as others for other tasks. Once it answers false no further
    // group starts, but every task before it is completed. `progress(done)` runs on the calling thread
    // only, with the number of tasks done so far, now and then and at the end.
    void run(int tasks, bool errorRows, bool withFiltration,
             const std::function<const float*(int task, int& self)>& caseOf,
             const std::function<bool(int task, const LaneGroup& group, int lane)>& takeLane,
             const std::function<void(int done)>& progress);

    // The number of a lane's result `output` in the group's result arrays.
    int at(int output, int lane) const { return output * kernels_->lanes + lane; }

private:
    struct ThreadWork {
        std::vector<float> caseInputs;
        std::vector<int> self;
        std::vector<double> work;
        std::vector<int> codes;
        std::vector<float> results;
        LaneGroup group;
    };

    const LaneKernels* kernels_;
    int threads_;
    std::vector<int> inputPositions_;
    std::vector<float> input_;
    std::vector<unsigned char> discrete_;
    std::vector<float> output_;
    std::vector<float> filtrationErrors_;
    std::vector<float> verificationErrors_;
    std::vector<float> largest_;
    LaneModel model_;
    std::vector<ThreadWork> threadWork_;
};
