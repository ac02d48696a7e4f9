#pragma once
// The paths among a start's arguments, made absolute against the folder the start was made
// in: the running instance that is handed them works in a folder of its own. The paths are
// those the command line reads as paths: the entry after the first "-dir" and after the first
// "-file" (matched without regard to case), and a first argument that is no switch. Switches,
// empty entries and absolute paths stay as they are. On the C++ library alone: the launcher
// uses it before the program loads.

#include <string>
#include <vector>

// "." and empty parts of a relative path are dropped; ".." is kept, so that the file system
// decides where it leads. An empty folder changes nothing.
std::vector<std::string> WithAbsolutePaths(const std::vector<std::string>& args, const std::string& folder);

// The process's working folder; empty when it cannot be read (it was removed).
std::string WorkingFolder();
