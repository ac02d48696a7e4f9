#include "util/Hxutils_vtuwebcheck.h"

#include "platform/core/Paths.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Environment.h"
#include "platform/system/SpecialFolders.h"
#include "util/Hxutils.h"
#include "util/Hxutils_vtu.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr int MaxVersionFileRedirects = 10;

// Downloads are kept below the user's cache folder, one file per address.
std::string DownloadCacheFolder()
{
    AnsiString base;
    if (!GetEnvironmentVariable("XDG_CACHE_HOME", base) || !IsAbsolutePath(base))
        base = JoinPath(GetHomeFolder(), ".cache");
    return JoinPath(base, "Pictavo/updates").str();
}

// A stable name for url: its hash, then its last path element in harmless characters.
std::string CacheFileName(const std::string& url)
{
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : url) h = (h ^ c) * 1099511628211ULL;
    std::string tail = url.substr(0, url.find_first_of("?#"));
    tail = tail.substr(tail.find_last_of('/') + 1);
    for (char& c : tail)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
    if (tail.empty() || tail[0] == '.') tail = "download" + tail;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(hex) + "_" + tail.substr(0, 100);
}

// The downloaded copy of url, or empty when it could not be fetched.
std::string DownloadToCache(const std::string& url)
{
    const std::string folder = DownloadCacheFolder();
    if (!HX_ForceDirectories(folder)) return std::string();
    const std::string path = JoinPath(folder, CacheFileName(url)).str();
    return HttpGetToFile(url, path).Ok ? path : std::string();
}

bool IsHttpsAddress(const std::string& url) { return HX_LowerCase(url.substr(0, 8)) == "https://"; }

std::string OriginallyFrom(const std::string& finalUrl, const std::string& url)
{
    return finalUrl != url ? " (originally " + url + " before redirect" : std::string();
}

}  // namespace

bool HX_IsWebAddress(const std::string& text)
{
    const std::string lower = HX_LowerCase(text.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

int HX_DownloadVersionFile(const std::string& programName, const std::string& url, std::string& finalUrl,
                           std::string& message, std::string& localFile)
{
    finalUrl = url;
    int redirects = 0;
    for (;;) {
        localFile = DownloadToCache(finalUrl);
        std::string redirect;
        if (localFile.empty() || !HX_ReadOverrideVersionFileTag(localFile, redirect) || redirect.empty() ||
            redirect == finalUrl)
            break;
        // A check that starts protected stays protected: an https file's redirect to an
        // address that is not is not downloaded (the message names it).
        if (IsHttpsAddress(finalUrl) && !IsHttpsAddress(redirect)) {
            finalUrl = redirect;
            localFile.clear();
            break;
        }
        finalUrl = redirect;
        if (++redirects > MaxVersionFileRedirects) {
            message = "Too many redirect Overrides for " + programName + " found in " + finalUrl +
                      OriginallyFrom(finalUrl, url);
            return -1;
        }
    }
    if (localFile.empty() || !HX_FileExists(localFile.c_str())) {
        const std::string originally = OriginallyFrom(finalUrl, url);
        message = "Could not download internet version file for " + programName + " at " + finalUrl + originally +
                  (originally.empty() ? "" : ")");
        return -1;
    }
    return 1;
}

int HX_DownloadFileContents(const std::string& programName, const std::string& url, std::string& finalUrl,
                            std::string& message, std::string& contents, int maxBytes, bool deleteAfter)
{
    contents.clear();
    std::string localFile;
    if (HX_DownloadVersionFile(programName, url, finalUrl, message, localFile) != 1) return -1;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(localFile.c_str(), "rb"), std::fclose);
    if (!f) {
        message = "ERROR: could not open downloaded file for " + programName + " (from " + url + ") contents from " +
                  localFile;
        return -1;
    }
    std::fseek(f.get(), 0, SEEK_END);
    const long length = std::ftell(f.get());
    std::fseek(f.get(), 0, SEEK_SET);
    const size_t size = size_t(std::clamp<long>(length, 0, std::max(maxBytes, 0)));
    std::string buffer;
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        f.reset();
        message = "ERROR: failed to allocate enough memory to load file contents for " + programName + " (from " + url +
                  ") from " + localFile;
        if (deleteAfter) HX_DeleteFile(localFile);
        return -1;
    }
    buffer.resize(std::fread(buffer.data(), 1, size, f.get()));
    f.reset();
    contents = buffer.substr(0, buffer.find('\0'));
    if (deleteAfter) HX_DeleteFile(localFile);
    return 1;
}

int HX_WebVersionCheck(const std::string& programName, const std::string& versionFileUrl,
                       const std::string& localVersion, std::string& webPage, std::string& message,
                       std::string& remoteVersion, std::string& whatsNewAll, std::string& whatsNew)
{
    remoteVersion.clear();
    whatsNewAll.clear();
    whatsNew.clear();
    std::string finalUrl, localFile;
    if (HX_DownloadVersionFile(programName, versionFileUrl, finalUrl, message, localFile) != 1) return -1;
    std::string whatsNewFile, pageOverride;
    HX_ReadProgramVersionTag(localFile, remoteVersion);
    HX_ReadWhatsNewFileTag(localFile, whatsNewFile);
    if (remoteVersion.empty()) {
        message = "Remote version information for " + programName + " not found in " + finalUrl +
                  OriginallyFrom(finalUrl, versionFileUrl);
        return -1;
    }
    // The page is opened by the shell later: a downloaded value may only name a web page.
    HX_ReadOverrideWebPageTag(localFile, pageOverride);
    if (HX_IsWebAddress(pageOverride)) webPage = pageOverride;
    const int result = HX_CompareVersions(programName, localVersion, remoteVersion, message);
    if (result == 1) {
        std::string ignored;
        HX_GetWhatsNew(programName, finalUrl, whatsNewFile, ignored, whatsNewAll, whatsNew, localVersion,
                       remoteVersion);
    }
    return result;
}

int HX_CompareVersions(const std::string& programName, const std::string& localVersion,
                       const std::string& remoteVersion, std::string& message)
{
    if (remoteVersion.empty()) {
        message = "Remote version information for " + programName + " not found.";
        return -1;
    }
    if (localVersion.empty()) {
        message = "Local version information for " + programName + " not found.";
        return -1;
    }
    std::string local = localVersion, remote = remoteVersion, l, r;
    for (;;) {
        HX_PopFirstToken(local, l, '.');
        HX_PopFirstToken(remote, r, '.');
        if (l.empty() && r.empty()) return 0;
        const int ln = HX_StrToIntSafe(l.c_str()), rn = HX_StrToIntSafe(r.c_str());
        if (ln == -1 || rn == -1) {
            message = "Version information for " + programName + " in wrong format.";
            return -1;
        }
        if (rn < ln) {
            message = "You have a newer version of " + programName + " (v" + localVersion +
                      ") than what's on the web (v" + remoteVersion + ").";
            return 2;
        }
        if (rn > ln) {
            message = "A new version of " + programName + " is available (v" + remoteVersion + ").";
            return 1;
        }
    }
}

int HX_GetWhatsNew(const std::string& programName, const std::string& versionFileUrl, const std::string& whatsNewFile,
                   std::string& message, std::string& whatsNewAll, std::string& whatsNew,
                   const std::string& localVersion, const std::string& remoteVersion)
{
    if (HX_DownloadWhatsNew(programName, versionFileUrl, whatsNewFile, message, whatsNewAll) != 1) return -1;
    return HX_ExtractWhatsNewSection(whatsNewAll, localVersion, remoteVersion, whatsNew);
}

int HX_DownloadWhatsNew(const std::string& programName, const std::string& versionFileUrl,
                        const std::string& whatsNewFile, std::string& message, std::string& whatsNewAll)
{
    const std::string base = HX_ExtractParentPath(versionFileUrl);
    std::string url;
    if (whatsNewFile.empty())
        url = base + "/whatsnew.txt";
    else if (whatsNewFile == "none")
        return -1;
    else if (whatsNewFile.find("://") != std::string::npos)
        url = whatsNewFile;
    else
        url = base + "/" + whatsNewFile;
    std::string finalUrl;
    return HX_DownloadFileContents(programName, url, finalUrl, message, whatsNewAll, 999999, true);
}

int HX_ExtractWhatsNewSection(const std::string& text, const std::string& localVersion,
                              const std::string& remoteVersion, std::string& section)
{
    const auto marker = [&](const std::string& version) {
        const size_t at = text.find("@" + version);
        return at != std::string::npos ? at : text.find("@v" + version);
    };
    const size_t a = marker(localVersion);
    const size_t b = marker(remoteVersion);
    if (a == std::string::npos || b == std::string::npos) {
        section = text;
    } else if (b <= a) {
        section = text.substr(0, a);  // newest first
    } else {
        // Oldest first: from the marker that follows the local version's notes.
        const size_t next = std::min(text.find("\n@", a), text.find("\r@", a));
        section = next == std::string::npos ? text : text.substr(next + 1);
    }
    return section.empty() ? -1 : 1;
}
