// Makes one step of replacing a file fail, for tests of failed saves. While an InjectedFileOps
// lives, every system call of TAtomicFile goes through it: it counts the calls of each step and
// passes them on to the system, except the one call it was told to fail, which fails with the given
// error as a full disk, a read-only folder or a failing device would make it fail.
#pragma once

#include "TFileOps.h"

#include <array>
#include <cerrno>
#include <fcntl.h>

class InjectedFileOps {
public:
    // Create: opening the temporary file. ShortWrite: that write stores half of what it was asked
    // to and answers so; the write that follows for the rest fails with the error (with error 0
    // nothing fails: the rest is written as usual).
    enum class Step { Create, Write, ShortWrite, Fsync, Close, Rename };

    struct Failure {
        Step At = Step::Create;
        int Occurrence = 1;  // the first call of the step is 1
        int Error = EIO;
    };

    InjectedFileOps() : Ops{Open, Write, Fsync, Close, Rename}
    {
        State() = {};
        TFileOps::Install(&Ops);
    }
    ~InjectedFileOps() { TFileOps::Install(nullptr); }
    InjectedFileOps(const InjectedFileOps&) = delete;
    InjectedFileOps& operator=(const InjectedFileOps&) = delete;

    // Counts start again from 0; the failure happens at its occurrence from now on.
    void Fail(Failure failure)
    {
        State() = {};
        State().Planned = failure;
        State().Armed = true;
    }
    // Counts start again from 0 and nothing fails.
    void PassThrough() { State() = {}; }

    // The calls of each step since the last Fail or PassThrough (a short write counts as a write).
    int Calls(Step step) const { return State().Counts[static_cast<int>(step)]; }
    // True once the planned failure has happened.
    bool Happened() const { return State().Happened; }

private:
    struct Plan {
        Failure Planned{};
        bool Armed = false;
        bool Happened = false;
        bool FailNextWrite = false;
        std::array<int, 6> Counts{};
    };
    static Plan& State()
    {
        static Plan plan;
        return plan;
    }

    // Counts a call of `step` and answers whether this one is to fail.
    static bool Due(Step step)
    {
        Plan& plan = State();
        const int count = ++plan.Counts[static_cast<int>(step)];
        if (!plan.Armed || plan.Happened || plan.Planned.At != step || plan.Planned.Occurrence != count)
            return false;
        plan.Happened = true;
        return true;
    }
    static int Failed(int error)
    {
        errno = error;
        return -1;
    }

    static int Open(const char* path, int flags, mode_t mode)
    {
        if ((flags & O_CREAT) && Due(Step::Create))
            return Failed(State().Planned.Error);
        return TFileOps::Real().Open(path, flags, mode);
    }
    static ssize_t Write(int fd, const void* data, size_t size)
    {
        Plan& plan = State();
        if (plan.FailNextWrite) {
            plan.FailNextWrite = false;
            ++plan.Counts[static_cast<int>(Step::Write)];
            return Failed(plan.Planned.Error);
        }
        if (plan.Armed && plan.Planned.At == Step::ShortWrite) {
            ++plan.Counts[static_cast<int>(Step::Write)];
            if (Due(Step::ShortWrite) && size > 1) {
                plan.FailNextWrite = plan.Planned.Error != 0;
                return TFileOps::Real().Write(fd, data, size / 2);
            }
            return TFileOps::Real().Write(fd, data, size);
        }
        if (Due(Step::Write))
            return Failed(plan.Planned.Error);
        return TFileOps::Real().Write(fd, data, size);
    }
    static int Fsync(int fd) { return Due(Step::Fsync) ? Failed(State().Planned.Error) : TFileOps::Real().Fsync(fd); }
    static int Close(int fd)
    {
        if (Due(Step::Close)) {
            // The descriptor is released all the same, as the system does.
            TFileOps::Real().Close(fd);
            return Failed(State().Planned.Error);
        }
        return TFileOps::Real().Close(fd);
    }
    static int Rename(const char* from, const char* to)
    {
        return Due(Step::Rename) ? Failed(State().Planned.Error) : TFileOps::Real().Rename(from, to);
    }

    TFileOps Ops;
};
