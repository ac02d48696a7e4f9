#include "output/UploadRules.h"

#include "platform/net/PerlRegEx.h"
#include "util/Hxutils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace upload {

std::string ServiceKeyOf(const std::string& serviceText) {
    std::string key = serviceText.substr(0, serviceText.find('-'));
    const auto blank = [](unsigned char c) { return c == ' '; };
    while (!key.empty() && blank(key.back())) key.pop_back();
    key.erase(key.begin(), std::find_if_not(key.begin(), key.end(), blank));
    return key;
}

std::string ServiceDescription(const std::string& key) {
    if (key == kImageShack)
        return "ImageShack is a free image hosting service with optional user accounts that let you keep images "
               "private and delete them later.\r\n\r\n"
               "If you want to manage, delete and keep your images private, register at ImageShack and enter your "
               "user name and password (or, better, your registration login cookie) as parameters here.  Set "
               "IsPublic to yes to make your uploads public and show them to random visitors.  You may also enter "
               "your own API key, for better security and to avoid upload limits.";
    if (key == kPublicHost)
        return "A straightforward public image hosting service, without options, accounts or passwords.\r\n\r\n"
               "Note that an image uploaded there cannot be deleted.";
    return "unknown service";
}

std::string ParseReply(const std::string& subject, const std::string& pattern, const std::string& def) {
    TPerlRegEx regex;
    regex.SetRegEx(pattern);
    // Greedy matching, whatever the options held before.
    TPerlRegExOptions options = regex.Options();
    options >> preUnGreedy;
    regex.SetOptions(options);
    regex.SetSubject(subject);
    if (regex.Match() && regex.GroupCount() >= 1) return regex.Groups(1).str();
    return def;
}

TReplyResult ParseServiceReply(const std::string& key, const std::string& reply) {
    TReplyResult r;
    if (key == kImageShack) {
        r.Recorded = true;
        r.Url = ParseReply(reply, "<image_link>(.*)</image_link>", "");
        if (!r.Url.empty()) {
            r.Success = true;
            return r;
        }
        r.Error = ParseReply(reply, "<error.*>(.*)</error>", "");
        if (r.Error.empty()) r.Error = "rejected by imageshack; see log for error";
        return r;
    }
    if (key == kPublicHost) {
        r.Recorded = true;
        const std::string flag = ParseReply(reply, "\"success\":([^,]*),", "false");
        if (flag == "true") {
            r.Success = true;
            r.Url = ParseReply(reply, "\"uri\":\"(.*)\"", "");
            r.Size = ParseReply(reply, "\"size\":\"(.*)\"", "");
        } else {
            r.Error = ParseReply(reply, "\"payload\":{(.*)}\"", "");
        }
        return r;
    }
    return r;
}

namespace {

struct SearchRow {
    const char* base;  // "" the program folder, else a placeholder
    const char* file;
    bool nohotkeys;
};

// clang-format off
const SearchRow kSearch[] = {
    {"", "Tools/ShareX/ShareX.exe", true},
    {"", "Tools/ShareX/ShareXMod.exe", true},
    {"%ProgramFiles%", "/ShareX/ShareX.exe", true},
    {"%ProgramFiles%", "/ShareX/ShareXMod.exe", true},
    {"%ProgramFilesX86%", "/ShareX/ShareX.exe", true},
    {"%ProgramFilesX86%", "/ShareX/ShareXMod.exe", true},
    {"%ProgramW6432%", "/ShareX/ShareX.exe", true},
    {"%ProgramW6432%", "/ShareX/ShareXMod.exe", true},
    {"", "Tools/ZUploader/ZUploader.exe", false},
    {"%ProgramFiles%", "/ZUploader/ZUploader.exe", false},
    {"%ProgramFilesX86%", "/ZUploader/ZUploader.exe", false},
    {"%ProgramW6432%", "/ZUploader/ZUploader.exe", false},
};
// clang-format on

// The folder a row starts from; empty when its placeholder has no value here.
std::string RowBase(const SearchRow& row, const std::string& programFolder) {
    const std::string base = row.base;
    if (base.empty()) return programFolder;
    if (base == "%ProgramW6432%") {
        const char* value = std::getenv("ProgramW6432");
        return value ? value : "";
    }
    const std::string expanded = HX_ExpandEnvAndSpecials(base);
    return expanded.find('%') == std::string::npos ? expanded : "";
}

}  // namespace

TUploaderTool FindShareXUploaderIn(const std::string& programFolder,
                                   const std::function<bool(const std::string&)>& exists) {
    for (const SearchRow& row : kSearch) {
        const std::string base = RowBase(row, programFolder);
        if (base.empty()) continue;  // never a file at the root
        const std::string path = base + row.file;
        if (exists(path)) return {path, row.nohotkeys ? "-nohotkeys" : ""};
    }
    return {};
}

TUploaderTool CustomUploaderTool(const std::string& path) {
    TUploaderTool tool{path, ""};
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.find("sharex.exe") != std::string::npos || lower.find("sharexmod.exe") != std::string::npos)
        tool.Arguments = "-nohotkeys";
    return tool;
}

}  // namespace upload
