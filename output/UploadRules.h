#pragma once
// The uploader's rules that need no window: service keys and descriptions, reply parsing,
// and the search for an outside uploader program.

#include <functional>
#include <string>

namespace upload {

// The text of the service choice before its first "-", trimmed of blanks.
std::string ServiceKeyOf(const std::string& serviceText);
std::string ServiceDescription(const std::string& key);

inline constexpr const char* kImageShack = "imageshack";
inline constexpr const char* kPublicHost = "publichost";
inline constexpr const char* kAgent = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)";

// The pattern applied to the whole subject, greedy; group 1 of a match, else def.
std::string ParseReply(const std::string& subject, const std::string& pattern, const std::string& def);

struct TReplyResult {
    bool Recorded = false;  // false: the key names no service
    bool Success = false;
    std::string Url;
    std::string Error;
    std::string Size;
};
TReplyResult ParseServiceReply(const std::string& key, const std::string& reply);

// An outside uploader: its path (empty when none was found) and its arguments.
struct TUploaderTool {
    std::string Path;
    std::string Arguments;
};
// The ShareX and ZUploader search below programFolder (ending in "/") and the program
// folders; exists tells whether a file is there.
TUploaderTool FindShareXUploaderIn(const std::string& programFolder,
                                   const std::function<bool(const std::string&)>& exists);
// The user's own uploader: ShareX's programs get "-nohotkeys".
TUploaderTool CustomUploaderTool(const std::string& path);

}  // namespace upload
