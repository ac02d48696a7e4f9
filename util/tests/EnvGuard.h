#pragma once
// Sets environment variables for one test and puts the old values back.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

class EnvGuard {
public:
    EnvGuard() = default;
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    ~EnvGuard()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second.second) setenv(it->first.c_str(), it->second.first.c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }
    // A null value unsets the variable.
    void Set(const std::string& name, const char* value)
    {
        const char* old = getenv(name.c_str());
        saved_.push_back({name, {old ? old : "", old != nullptr}});
        if (value) setenv(name.c_str(), value, 1);
        else unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::pair<std::string, bool>>> saved_;
};
