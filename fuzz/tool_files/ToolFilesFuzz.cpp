// Tool files ("*.pvtool") and the tools file: any bytes, read by the tool-file grammar and,
// as the tools file, by the tools list through its ini storage.
#include "output/INIMenuStorage.h"
#include "output/ToolList.h"
#include "output/ToolRules.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t values = 0;
    tools::ParseToolFileText(
        AnsiString(text.c_str()), "fuzz.pvtool",
        [&](const tools::TToolFileTool& t) {
            values += size_t(t.Title.Length() + t.App.Length() + t.Params.Length() + t.IconFile.Length() +
                             t.WorkingDir.Length());
            if (t.Title.IsEmpty() && t.App.IsEmpty()) __builtin_trap();
        },
        [](const AnsiString& message) {
            if (message.IsEmpty()) __builtin_trap();
        });
    if (values > size) __builtin_trap();

    static const std::string file = [] {
        char name[] = "/tmp/fuzz_tools_XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        return std::string(name);
    }();
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    TINIMenuStorage storage(nullptr);
    storage.SetFileName(file.c_str());
    storage.SetSection("MainTools");
    TToolList list;
    list.Load(&storage);
    for (int i = 0; i < list.Count(); ++i)
        if (list.parameters[size_t(i)].Length() > TINIMenuStorage::kMaxValueLength) __builtin_trap();
    return 0;
}
