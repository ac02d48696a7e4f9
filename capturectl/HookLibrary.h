#pragma once
// One reference to an input hook library (libVtKeyHk.so, libVtMouseHk.so), loaded by file
// name at run time with its exports bound by name, all or nothing. The libraries lie beside
// the program, whose run path ($ORIGIN) the loader searches; tests load them, or stand-ins,
// from a folder of their choice. A reference still held when the program ends is released
// then.

#include "platform/core/AnsiString.h"

#include <cstddef>

class THookLibrary {
public:
    THookLibrary() = default;
    THookLibrary(const THookLibrary&) = delete;
    THookLibrary& operator=(const THookLibrary&) = delete;
    ~THookLibrary() { Unload(); }

    // Loads the file and fills exports[i] with the address of names[i]; false, with nothing
    // loaded and exports untouched, when the file or any export is missing.
    bool Load(const char* file, const char* const* names, size_t count, void** exports);
    void Unload();
    // False too once the release at exit has run.
    bool Loaded() const;

    // The folder to load from; empty: the loader's search.
    static void SetFolder(const AnsiString& folder);
    static AnsiString Folder();

private:
    void* handle_ = nullptr;
};
