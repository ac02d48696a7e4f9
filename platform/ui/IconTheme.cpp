#include "platform/ui/IconTheme.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <QtCore/QFile>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <cstdlib>
#include <string>

namespace {

struct ThemeState {
    bool off = false;
    std::string theme;
};

// The theme is chosen once, at the first look-up.
const ThemeState& IconThemeState() {
    static const ThemeState state = [] {
        ThemeState s;
        const char* wanted = std::getenv("PICTAVO_ICON_THEME");
        if (wanted && std::string(wanted) == "none") {
            s.off = true;
            return s;
        }
        // A test's or a sandbox's XDG_DATA_DIRS may leave out the system's icon folder, where
        // Debian's themes lie.
        QStringList paths = QIcon::themeSearchPaths();
        for (const char* dir : {"/usr/local/share/icons", "/usr/share/icons"})
            if (!paths.contains(QLatin1String(dir))) paths << QLatin1String(dir);
        QIcon::setThemeSearchPaths(paths);
        if (wanted && *wanted) {
            QIcon::setThemeName(QString::fromUtf8(wanted));
        } else if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
            QIcon::setThemeName(QLatin1String(kFallbackIconTheme));
        }
        QIcon::setFallbackThemeName(QLatin1String(kFallbackIconTheme));
        s.theme = QIcon::themeName().toStdString();
        return s;
    }();
    return state;
}

QStyle::StandardPixmap StandardOf(TStandardPicture p) {
    switch (p) {
        case spSave: return QStyle::SP_DialogSaveButton;
        case spOpen: return QStyle::SP_DialogOpenButton;
        case spDirectory: return QStyle::SP_DirIcon;
        case spNewFolder: return QStyle::SP_FileDialogNewFolder;
        case spFile: return QStyle::SP_FileIcon;
        case spTrash: return QStyle::SP_TrashIcon;
        case spDiscard: return QStyle::SP_DialogDiscardButton;
        case spHelp: return QStyle::SP_DialogHelpButton;
        case spInformation: return QStyle::SP_MessageBoxInformation;
        case spWarning: return QStyle::SP_MessageBoxWarning;
        case spCritical: return QStyle::SP_MessageBoxCritical;
        case spQuestion: return QStyle::SP_MessageBoxQuestion;
        case spClose: return QStyle::SP_DialogCloseButton;
        case spApply: return QStyle::SP_DialogApplyButton;
        case spCancel: return QStyle::SP_DialogCancelButton;
        case spReset: return QStyle::SP_DialogResetButton;
        case spReload: return QStyle::SP_BrowserReload;
        case spComputer: return QStyle::SP_ComputerIcon;
        case spDesktop: return QStyle::SP_DesktopIcon;
        case spArrowUp: return QStyle::SP_ArrowUp;
        case spArrowDown: return QStyle::SP_ArrowDown;
        case spArrowLeft: return QStyle::SP_ArrowLeft;
        case spArrowRight: return QStyle::SP_ArrowRight;
        case spMediaPlay: return QStyle::SP_MediaPlay;
        case spMediaStop: return QStyle::SP_MediaStop;
        case spDetailedView: return QStyle::SP_FileDialogDetailedView;
        case spListView: return QStyle::SP_FileDialogListView;
        case spNone: break;
    }
    return QStyle::SP_CustomBase;
}

QIcon Named(const char* name) {
    if (!name || !*name) return QIcon();
    const QString n = QString::fromUtf8(name);
    QIcon icon = QIcon::fromTheme(n);
    if (!icon.isNull()) return icon;
    const QString own = QStringLiteral(":/pictavo/icons/") + n + QStringLiteral(".svg");
    return QFile::exists(own) ? QIcon(own) : QIcon();
}

QIcon Find(const TThemePicture& picture) {
    if (IconThemeState().off) return QIcon();
    for (const char* name : {picture.Name, picture.Fallback}) {
        QIcon icon = Named(name);
        if (!icon.isNull()) return icon;
    }
    if (picture.Standard == spNone || !qApp) return QIcon();
    return QApplication::style()->standardIcon(StandardOf(picture.Standard));
}

}  // namespace

bool LoadThemePicture(const TThemePicture& picture, int size, TBitmap* image) {
    if (!image) return false;
    const QIcon icon = size > 0 ? Find(picture) : QIcon();
    const QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(QSize(size, size));
    if (pixmap.isNull()) {
        image->Assign(nullptr);
        return false;
    }
    // A theme without that size gives a smaller picture: centred, never stretched.
    QImage out(size, size, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        const QImage in = pixmap.toImage();
        p.drawImage((size - in.width()) / 2, (size - in.height()) / 2, in);
    }
    QImageToBitmap(out, image, pf32bit);
    image->SetAlphaFormat(afDefined);
    return true;
}

int AddThemePicture(TImageList* list, const TThemePicture& picture) {
    if (!list) return -1;
    TBitmap image;
    if (!LoadThemePicture(picture, list->Width(), &image)) return -1;
    return list->AddAlpha(&image);
}

const char* CurrentIconTheme() { return IconThemeState().off ? "" : IconThemeState().theme.c_str(); }
