#pragma once
// The built program as a child process of an x11 test: started with arguments, waited for
// with a deadline, killed at the end when it still runs; and the configuration folder it finds.

#include "util/Hxutils.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class RunningProgram {
public:
    explicit RunningProgram(const std::vector<std::string>& args = {}) {
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> argv{const_cast<char*>(PICTAVO_EXECUTABLE)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(PICTAVO_EXECUTABLE, argv.data());
            _exit(127);
        }
    }
    ~RunningProgram() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    // The exit code once the program ended within the time; -1 when it still runs.
    int WaitForExit(int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

// The program lies beside the test, so both find the same configuration folder. portable: set
// when the program would keep its settings beside itself.
inline std::string ProgramConfigFolder(bool* portable = nullptr) {
    std::string config;
    bool beside = false;
    HX_GetConfigDirectory(HX_GetExeDir(), config, true, "Pictavo", "Vantrell/Pictavo", beside);
    if (portable) *portable = beside;
    return config;
}
