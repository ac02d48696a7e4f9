#include "platform/system/AppAutoRun.h"

#include "platform/core/SafeReplace.h"
#include "platform/system/DesktopExec.h"
#include "platform/system/SpecialFolders.h"

#include <cstdio>
#include <filesystem>

PICTAVO_CLASS_INFO(TacAppAutoRun, TComponent)

TacAppAutoRun::TacAppAutoRun(TComponent* AOwner) : TComponent(AOwner) {}

AnsiString TacAppAutoRun::ApplicationPath() const {
    return applicationPath_.IsEmpty() ? GetProgramPath() : applicationPath_;
}

AnsiString TacAppAutoRun::EntryPath() const { return GetConfigHome() + "/autostart/" + entryName_ + ".desktop"; }

AnsiString TacAppAutoRun::ExecLine(const AnsiString& program, const AnsiString& parameters) {
    // The reading side is in the same file: platform/system/DesktopExec.cpp.
    return AnsiString(desktopexec::ExecLine(program.str(), parameters.str()));
}

bool TacAppAutoRun::AutoRun() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(EntryPath().str(), ec);
}

bool TacAppAutoRun::SetAutoRun(bool v) {
    const std::filesystem::path entry = EntryPath().str();
    std::error_code ec;
    if (!v) {
        std::filesystem::remove(entry, ec);
        return !ec;
    }
    const AnsiString program = ApplicationPath();
    if (program.IsEmpty() || program.str().find_first_of("\r\n") != std::string::npos ||
        entryName_.str().find_first_of("\r\n/") != std::string::npos)
        return false;
    std::filesystem::create_directories(entry.parent_path(), ec);
    if (ec) return false;
    return SafeReplaceFileWith(entry.string(), "[Desktop Entry]\nType=Application\nName=" + entryName_.str() +
                                                   "\nExec=" + ExecLine(program, parameters_).str() + "\n");
}
