#include "platform/imaging/SafeFile.h"

#include "platform/core/SafeReplace.h"
#include "platform/imaging/codecs/Codec.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Keeps the reason of the first write that failed: a codec reports only that it failed.
class TRecordingStream : public THandleStream {
public:
    explicit TRecordingStream(int handle) : THandleStream(handle) {}
    int32_t Write(const void* buffer, int32_t count) override
    {
        errno = 0;
        const int32_t done = THandleStream::Write(buffer, count);
        if (done != count && Error == 0) Error = errno != 0 ? errno : EIO;
        return done;
    }
    int Error = 0;
};

// The file and the reason, in the words a user looks for.
AnsiString WriteFailure(const AnsiString& fileName, int error)
{
    const AnsiString reason = error == ENOSPC   ? AnsiString("The disk is full.")
                              : error == EDQUOT ? AnsiString("The disk quota is used up.")
                                                : AnsiString(std::strerror(error));
    return "Cannot write file \"" + fileName + "\". " + reason;
}

}  // namespace

void IESafeWriteFile(const AnsiString& fileName, const std::function<void(TStream&)>& write,
                     const ReplaceRules& rules)
{
    if (fileName.IsEmpty()) throw EIEException("No file name given");
    struct stat st {};
    if (stat(fileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw EIEException("Cannot create file \"" + fileName + "\". Is a directory");
    int writeError = 0;
    bool ok = false;
    try {
        ok = SafeReplaceFile(fileName.str(), [&](int fd) {
            TRecordingStream out(fd);
            try {
                write(out);
            } catch (...) {
                writeError = out.Error;
                throw;
            }
            // A write that failed leaves a file cut short, whatever the codec made of it.
            writeError = out.Error;
            if (writeError != 0) errno = writeError;
            return writeError == 0;
        }, rules);
    } catch (const Exception&) {
        if (writeError != 0) throw EIEException(WriteFailure(fileName, writeError));
        throw;
    }
    if (!ok) throw EIEException(WriteFailure(fileName, writeError != 0 ? writeError : errno));
}
