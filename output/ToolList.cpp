#include "output/ToolList.h"

#include "output/MenuStorage.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"

#include <climits>
#include <map>
#include <string>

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

namespace {

// The field of a stored tool value and its number: "Title" + n and the others, named as the
// storage compares names (letter case aside), n written as IntToStr writes it.
const char* const kFieldNames[] = {"Title", "ProgramFile", "WorkingDir", "Parameters"};

bool ToolValueName(const AnsiString& name, int& field, int& number) {
    const std::string& s = name.str();
    size_t digits = s.size();
    while (digits > 0 && s[digits - 1] >= '0' && s[digits - 1] <= '9') --digits;
    const std::string n = s.substr(digits);
    if (n.empty() || n.size() > 10 || (n.size() > 1 && n[0] == '0')) return false;
    const long long value = std::stoll(n);
    if (value > INT_MAX) return false;
    for (int f = 0; f < 4; ++f)
        if (AnsiSameText(AnsiString(s.substr(0, digits)), kFieldNames[f])) {
            field = f;
            number = int(value);
            return true;
        }
    return false;
}

}  // namespace

// "Tool_Count" says how many numbers to look at, but only numbers that have a value can give a
// tool (one without any is skipped), so a damaged count costs nothing beyond the values there
// are: they are read at once and sorted by number.
void TToolList::Load(TMenuStorage* storage) {
    if (!storage) return;
    Clear();
    const int count = storage->ReadInteger("Tool_Count", 0, 0, 0);
    if (count <= 0) return;
    TMenuStorage::TValueList values;
    if (!storage->ReadValues(values)) {
        for (int n = 0; n < count; ++n) {
            const AnsiString k = IntToStr(n);
            TToolEntry e;
            e.Title = storage->ReadString("Title" + k, "");
            e.ProgramFile = storage->ReadString("ProgramFile" + k, "");
            e.WorkingDir = storage->ReadString("WorkingDir" + k, "");
            e.Parameters = storage->ReadString("Parameters" + k, "");
            if (Normalise(e)) Append(e);
        }
        return;
    }
    struct Found {
        AnsiString fields[4];
        bool set[4] = {false, false, false, false};
    };
    std::map<int, Found> tools;
    for (const auto& [name, value] : values) {
        int field = 0, number = 0;
        if (!ToolValueName(name, field, number) || number >= count) continue;
        Found& f = tools[number];
        // The first of a name is the one a read by name gives.
        if (f.set[field]) continue;
        f.set[field] = true;
        f.fields[field] = value;
    }
    for (auto& [number, f] : tools) {
        TToolEntry e;
        e.Title = f.fields[0];
        e.ProgramFile = f.fields[1];
        e.WorkingDir = f.fields[2];
        e.Parameters = f.fields[3];
        if (Normalise(e)) Append(e);
    }
}

// In one write: a file rewritten for each value took the square of the tools' number.
void TToolList::Save(TMenuStorage* storage) const {
    if (!storage) return;
    TMenuStorage::TValueList values{{"Tool_Count", IntToStr(Count())}};
    int written = 0;
    for (int i = 0; i < Count(); ++i) {
        if (!sourceFiles[size_t(i)].IsEmpty()) continue;
        const AnsiString k = IntToStr(written++);
        values.emplace_back("Title" + k, titles[size_t(i)]);
        values.emplace_back("ProgramFile" + k, programFiles[size_t(i)]);
        values.emplace_back("WorkingDir" + k, workingDirs[size_t(i)]);
        values.emplace_back("Parameters" + k, parameters[size_t(i)]);
    }
    values.emplace_back("Tool_Count", IntToStr(written));
    storage->WriteValues(values);
}
