#include "util/CPSAPIT.h"

#include "platform/system/Process.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

CPSAPIT::WindowProcessIdSource windowSource = nullptr;
std::string procRoot = "/proc";

bool Fill(char* buffer, int size, const std::string& text)
{
    const size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return true;
}

}  // namespace

void CPSAPIT::SetWindowProcessIdSource(WindowProcessIdSource source)
{
    windowSource = source;
}

void CPSAPIT::SetProcRoot(const char* root)
{
    procRoot = root && *root ? root : "/proc";
}

bool CPSAPIT::Init()
{
    return true;
}

bool CPSAPIT::GetProcessFileName(uint32_t processId, char* buffer, int size, bool fullPath)
{
    if (!buffer || size <= 0) return false;
    buffer[0] = '\0';
    if (processId > uint32_t(INT32_MAX)) return false;
    const TProcessImage image = ReadProcessImage(int(processId), procRoot.c_str());
    if (!image.Exists) return false;
    if (image.Path.IsEmpty()) {
        Fill(buffer, size, "pid#" + std::to_string(processId));
        return false;
    }
    std::string path = image.Path.str();
    if (image.FullPath && !fullPath) path = path.substr(path.find_last_of('/') + 1);
    return Fill(buffer, size, path);
}

uint32_t CPSAPIT::GetWindowProcessId(uint64_t window)
{
    return windowSource && window ? windowSource(window) : 0;
}
