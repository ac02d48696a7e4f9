#include "platform/ui/FileIcons.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/qt/QtText.h"

using ui_detail::QStr;

#include <QtCore/QMimeDatabase>

#include <sys/stat.h>
#include <unistd.h>

TFileIconName FileIconName(const AnsiString& fileName, TFileIconKind kind) {
    if (kind == fikFolder) return {"folder", "", spDirectory};
    if (kind == fikProgram) return {"application-x-executable", "application-x-executable-script", spFile};
    static const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForFile(QStr(fileName), QMimeDatabase::MatchExtension);
    return {mime.iconName().toStdString(), mime.genericIconName().toStdString(), spFile};
}

bool FileIconKindOf(const AnsiString& path, TFileIconKind& kind) {
    struct stat st {};
    if (path.IsEmpty() || ::stat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) kind = fikFolder;
    else kind = S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0 ? fikProgram : fikDocument;
    return true;
}

bool LoadFileIcon(const AnsiString& path, int size, TBitmap* image) {
    TFileIconKind kind;
    if (!FileIconKindOf(path, kind)) {
        if (image) image->Assign(nullptr);
        return false;
    }
    const TFileIconName name = FileIconName(path, kind);
    return LoadThemePicture({name.Name.c_str(), name.Fallback.empty() ? nullptr : name.Fallback.c_str(), name.Standard},
                            size, image);
}
