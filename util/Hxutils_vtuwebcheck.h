#pragma once
// The web side of the update check: download the version file named by the update-info
// file (following the redirects it may declare), compare dotted versions, and fetch the
// what's-new notes since the local version. Only http and https addresses are fetched.
// Results: -1 error (message set), 0 same version, 1 newer on the web, 2 local newer; the
// download functions answer 1 or -1. Nothing throws.

#include <string>

// Whether text is an http or https address (the scheme in any case): the only pages that
// texts of downloaded files may have the shell open.
bool HX_IsWebAddress(const std::string& text);

// Downloads url into the download cache, then follows "Override_VersionFileRemote" to
// other version files, at most 10 times. finalUrl is the address last downloaded and
// localFile its copy, which stays in the cache.
int HX_DownloadVersionFile(const std::string& programName, const std::string& url, std::string& finalUrl,
                           std::string& message, std::string& localFile);
// The same download, read into contents (at most maxBytes, up to the first NUL byte); with
// deleteAfter the cached copy is removed.
int HX_DownloadFileContents(const std::string& programName, const std::string& url, std::string& finalUrl,
                            std::string& message, std::string& contents, int maxBytes, bool deleteAfter);
// The whole check. webPage is replaced by an "Override_WebPage" of the version file when
// that is a web address; on a newer version the what's-new text is fetched as well.
int HX_WebVersionCheck(const std::string& programName, const std::string& versionFileUrl,
                       const std::string& localVersion, std::string& webPage, std::string& message,
                       std::string& remoteVersion, std::string& whatsNewAll, std::string& whatsNew);
// Numeric comparison of dotted versions: 4.10 is newer than 4.9; 4.2 equals 4.2.0.
int HX_CompareVersions(const std::string& programName, const std::string& localVersion,
                       const std::string& remoteVersion, std::string& message);
// HX_DownloadWhatsNew, then HX_ExtractWhatsNewSection of it.
int HX_GetWhatsNew(const std::string& programName, const std::string& versionFileUrl, const std::string& whatsNewFile,
                   std::string& message, std::string& whatsNewAll, std::string& whatsNew,
                   const std::string& localVersion, const std::string& remoteVersion);
// whatsNewFile: empty for "whatsnew.txt" beside the version file, "none" for none, a full
// address, or a name relative to the version file's folder.
int HX_DownloadWhatsNew(const std::string& programName, const std::string& versionFileUrl,
                        const std::string& whatsNewFile, std::string& message, std::string& whatsNewAll);
// The notes between the "@<version>" (or "@v<version>") markers of the two versions, for
// files listing versions newest first or oldest first; the whole text when a marker is
// missing. -1 when the section is empty.
int HX_ExtractWhatsNewSection(const std::string& text, const std::string& localVersion,
                              const std::string& remoteVersion, std::string& section);
