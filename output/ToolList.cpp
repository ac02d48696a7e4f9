#include "output/ToolList.h"

#include "output/MenuStorage.h"
#include "platform/core/SysUtils.h"

namespace {

AnsiString FileNameOf(const AnsiString& path) {
    const std::string& s = path.str();
    const size_t slash = s.find_last_of('/');
    return slash == std::string::npos ? path : AnsiString(s.substr(slash + 1).c_str());
}

}  // namespace

void TToolList::Clear() {
    for (auto* list : {&titles, &programFiles, &workingDirs, &parameters, &iconFiles, &sourceFiles}) list->clear();
}

void TToolList::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    for (auto* list : {&titles, &programFiles, &workingDirs, &parameters, &iconFiles, &sourceFiles})
        list->erase(list->begin() + index);
}

void TToolList::Append(const TToolEntry& e) {
    titles.push_back(e.Title);
    programFiles.push_back(e.ProgramFile);
    workingDirs.push_back(e.WorkingDir);
    parameters.push_back(e.Parameters);
    iconFiles.push_back(e.IconFile);
    sourceFiles.push_back(e.SourceFile);
}

TToolEntry TToolList::Entry(int i) const {
    const size_t k = size_t(i);
    return {titles[k], programFiles[k], workingDirs[k], parameters[k], iconFiles[k], sourceFiles[k]};
}

bool TToolList::Normalise(TToolEntry& entry) {
    if (entry.Title.IsEmpty()) entry.Title = FileNameOf(entry.ProgramFile);
    return entry.Title == "-" || !entry.ProgramFile.IsEmpty();
}

void TToolList::Load(TMenuStorage* storage) {
    if (!storage) return;
    Clear();
    const int count = storage->ReadInteger("Tool_Count", 0, 0, 0);
    for (int n = 0; n < count; ++n) {
        const AnsiString k = IntToStr(n);
        TToolEntry e;
        e.Title = storage->ReadString("Title" + k, "");
        e.ProgramFile = storage->ReadString("ProgramFile" + k, "");
        e.WorkingDir = storage->ReadString("WorkingDir" + k, "");
        e.Parameters = storage->ReadString("Parameters" + k, "");
        if (Normalise(e)) Append(e);
    }
}

void TToolList::Save(TMenuStorage* storage) const {
    if (!storage) return;
    storage->WriteInteger("Tool_Count", Count());
    int written = 0;
    for (int i = 0; i < Count(); ++i) {
        if (!sourceFiles[size_t(i)].IsEmpty()) continue;
        const AnsiString k = IntToStr(written++);
        storage->WriteString("Title" + k, titles[size_t(i)]);
        storage->WriteString("ProgramFile" + k, programFiles[size_t(i)]);
        storage->WriteString("WorkingDir" + k, workingDirs[size_t(i)]);
        storage->WriteString("Parameters" + k, parameters[size_t(i)]);
    }
    storage->WriteInteger("Tool_Count", written);
}
