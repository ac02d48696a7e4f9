#pragma once
// The entries of a tools menu as six parallel lists (title, program file, working folder,
// parameters, icon file, source file), and how the manual ones travel through a menu
// storage. An entry whose source file is set came from a tool file: it is never stored.

#include "platform/core/AnsiString.h"

#include <vector>

class TMenuStorage;

struct TToolEntry {
    AnsiString Title, ProgramFile, WorkingDir, Parameters, IconFile, SourceFile;
};

class TToolList {
public:
    int Count() const { return int(titles.size()); }
    void Clear();
    void Delete(int index);
    // Appends without a check.
    void Append(const TToolEntry& entry);
    TToolEntry Entry(int index) const;

    // An empty title becomes the program's file name; a non-separator without a program is
    // refused (false).
    static bool Normalise(TToolEntry& entry);

    // Replaces the list by the stored tools (as many as "Tool_Count" says, those without a
    // program skipped).
    void Load(TMenuStorage* storage);
    // The manual entries under consecutive numbers; "Tool_Count" says how many.
    void Save(TMenuStorage* storage) const;

    std::vector<AnsiString> titles, programFiles, workingDirs, parameters, iconFiles, sourceFiles;
};
