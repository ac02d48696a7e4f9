#include "platform/system/Registry.h"

#include "platform/core/IniFiles.h"
#include "platform/system/SpecialFolders.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

const char kSection[] = "General";

}  // namespace

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
    CloseKey();
    std::string path = key.c_str();
    for (char& c : path)
        if (c == '\\') c = '/';
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    while (!path.empty() && path.back() == '/') path.pop_back();
    if (path.empty()) return false;
    const AnsiString base = root_ == HKEY_LOCAL_MACHINE ? GetCommonConfigDir() : GetConfigHome();
    const std::filesystem::path file = std::filesystem::path(base.c_str()) / (path + ".conf");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (!canCreate) return false;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return false;
    }
    file_ = std::make_unique<TIniFile>(AnsiString(file.string()));
    return true;
}

void TRegistry::CloseKey() { file_.reset(); }

AnsiString TRegistry::FileName() const { return file_ ? file_->FileName() : AnsiString(); }

const TIniFile& TRegistry::Open() const {
    if (!file_) throw ERegistryException("No registry key is open");
    return *file_;
}

bool TRegistry::ValueExists(const AnsiString& name) const { return file_ && file_->ValueExists(kSection, name); }

int TRegistry::ReadInteger(const AnsiString& name) const {
    const TIniFile& file = Open();
    // Two different defaults tell a value that is no number from any number.
    const int a = file.ReadInteger(kSection, name, 0), b = file.ReadInteger(kSection, name, 1);
    if (a != b) throw ERegistryException("Invalid data type for '" + name + "'");
    return a;
}

void TRegistry::WriteInteger(const AnsiString& name, int value) {
    Open();
    file_->WriteInteger(kSection, name, value);
}

bool TRegistry::ReadBool(const AnsiString& name) const { return ReadInteger(name) != 0; }

void TRegistry::WriteBool(const AnsiString& name, bool value) { WriteInteger(name, value ? 1 : 0); }

AnsiString TRegistry::ReadString(const AnsiString& name) const { return Open().ReadString(kSection, name, ""); }

std::vector<std::pair<AnsiString, AnsiString>> TRegistry::ReadValues() const {
    return Open().ReadSectionEntries(kSection);
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
    Open();
    file_->WriteString(kSection, name, "\"" + value + "\"");
}
