#pragma once
// The update-info file that ships in the program folder ("*.vtupdate": the program's web
// page, its version and the address of the version file on the web) and the tags of the
// version files downloaded from there. Both are line-based texts in which a value stands
// between "<Tag>" and "</Tag>" on one line; lines longer than 1023 bytes are read in pieces
// of that size.

#include <string>

// The first file (by name) matching "*.vtupdate" in folder; empty when there is none.
std::string HX_FindVtUpdateFile(const std::string& folder);
// WebPage, Version and VersionFileRemote of the file: every line is examined and a later
// line replaces an earlier value. All three are emptied first; true when a web page was
// found.
bool HX_ParseVtUpdateFile(const std::string& path, std::string& webPage, std::string& version,
                          std::string& versionFileRemote);
bool HX_ParseVtUpdateText(const std::string& text, std::string& webPage, std::string& version,
                          std::string& versionFileRemote);
// HX_FindVtUpdateFile and HX_ParseVtUpdateFile in one.
bool HX_ReadVtUpdateInfo(const std::string& folder, std::string& webPage, std::string& version,
                         std::string& versionFileRemote);

// The value of the first line holding "<tag>" before "</tag>"; reading stops there. False
// (value empty) when no line holds it.
bool HX_ReadTagFromFile(const std::string& path, std::string& value, const std::string& tag);
bool HX_ReadTagFromText(const std::string& text, std::string& value, const std::string& tag);
bool HX_ReadProgramVersionTag(const std::string& path, std::string& value);       // "Program_Version"
bool HX_ReadWhatsNewFileTag(const std::string& path, std::string& value);         // "WhatsNewFile"
bool HX_ReadOverrideVersionFileTag(const std::string& path, std::string& value);  // "Override_VersionFileRemote"
bool HX_ReadOverrideWebPageTag(const std::string& path, std::string& value);      // "Override_WebPage"
