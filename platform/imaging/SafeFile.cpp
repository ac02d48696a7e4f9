#include "platform/imaging/SafeFile.h"

#include "platform/core/SafeReplace.h"
#include "platform/imaging/codecs/Codec.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

void IESafeWriteFile(const AnsiString& fileName, const std::function<void(TStream&)>& write)
{
    if (fileName.IsEmpty()) throw EIEException("No file name given");
    struct stat st {};
    if (stat(fileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw EIEException("Cannot create file \"" + fileName + "\". Is a directory");
    const bool ok = SafeReplaceFile(fileName.str(), [&](int fd) {
        THandleStream out(fd);
        write(out);
        return true;
    });
    if (!ok) throw EIEException("Cannot write file \"" + fileName + "\". " + std::strerror(errno));
}
