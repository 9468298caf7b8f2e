// Runs a program as a user runs it from a shell and collects what it wrote and its exit code, for
// tests of the command-line programs.
#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

struct ProcessResult {
    std::string out, err;
    int exitCode = -1;  // -1 when the program did not exit normally (a signal, a sanitizer abort)
};

// Runs `program` with `arguments` in `workingDirectory`, with `input` on its standard input (small
// texts only: it is written whole before the output is read).
inline ProcessResult RunProcess(const std::string &program, const std::vector<std::string> &arguments = {},
                                const std::string &workingDirectory = ".", const std::string &input = "")
{
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe");
    std::vector<char *> argv = {const_cast<char *>(program.c_str())};
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        if (chdir(workingDirectory.c_str()) == 0)
            execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("write to the child's standard input");
    close(in[1]);

    ProcessResult result;
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string *texts[2] = {&result.out, &result.err};
    for (int open = 2; open > 0;) {
        poll(streams, 2, -1);
        for (int k = 0; k < 2; ++k) {
            if (streams[k].fd < 0 || !streams[k].revents)
                continue;
            char buffer[4096];
            const ssize_t n = read(streams[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[k]->append(buffer, static_cast<size_t>(n));
            } else {
                close(streams[k].fd);
                streams[k].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
