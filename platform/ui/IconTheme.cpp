#include "platform/ui/IconTheme.h"

#include "platform/core/SafeReplace.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/ui/IconCache.h"
#include "platform/ui/qt/IconThemeQt.h"
#include "platform/ui/qt/ProgramStyle.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtGui/QIconEngine>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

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

// Drawn pictures are kept in a file per theme and side under the user's cache folder: a
// start then reads one file instead of searching the theme's folders and drawing each
// picture. The stamp holds what the pictures depend on, so that an updated theme, another
// style or new own pictures draw them afresh.

struct SideCache {
    bool loaded = false;
    bool dirty = false;
    TIconCacheEntries entries;
};

std::map<int, SideCache>& SideCaches() {
    static std::map<int, SideCache> caches;
    return caches;
}

uint64_t Fnv1a(uint64_t h, const QByteArray& bytes) {
    for (const char c : bytes) h = (h ^ uint8_t(c)) * 1099511628211ull;
    return h;
}

const std::string& CacheStamp() {
    static const std::string stamp = [] {
        std::ostringstream out;
        out << "qt " << qVersion() << "\nstyle " << (qApp ? ui_detail::PlatformStyleName().toStdString() : "")
            << "\nratio " << (qApp ? qApp->devicePixelRatio() : 1.0) << "\ntheme " << IconThemeState().theme << "\n";
        for (const QString& dir : QIcon::themeSearchPaths())
            for (const std::string& theme : {IconThemeState().theme, std::string(kFallbackIconTheme), std::string("hicolor")})
                for (const char* file : {"index.theme", "icon-theme.cache"}) {
                    const std::string path = dir.toStdString() + "/" + theme + "/" + file;
                    struct stat st{};
                    if (stat(path.c_str(), &st) == 0)
                        out << path << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec << '\n';
                }
        uint64_t own = 14695981039346656037ull;
        for (QDirIterator it(QStringLiteral(":/pictavo/icons")); it.hasNext();) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) own = Fnv1a(Fnv1a(own, f.fileName().toUtf8()), f.readAll());
        }
        out << "own " << own << '\n';
        return out.str();
    }();
    return stamp;
}

// Empty when the user has no cache folder.
std::string CachePath(int side) {
    std::string folder;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        folder = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        folder = std::string(home) + "/.cache";
    else
        return {};
    // The theme's name comes from the desktop or the environment: never a path of its own.
    std::string theme = IconThemeState().theme;
    for (char& c : theme)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) c = '_';
    return folder + "/pictavo/icons/" + theme + "-" + std::to_string(side) + ".cache";
}

SideCache& CacheOf(int side) {
    SideCache& cache = SideCaches()[side];
    if (!cache.loaded) {
        cache.loaded = true;
        const std::string path = CachePath(side);
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream bytes;
            bytes << in.rdbuf();
            ParseIconCache(bytes.str(), CacheStamp(), side, cache.entries);
        }
    }
    return cache;
}

void SaveCaches() {
    for (auto& [side, cache] : SideCaches()) {
        if (!cache.dirty) continue;
        cache.dirty = false;
        const std::string path = CachePath(side);
        if (path.empty()) continue;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        // Another start may read the file meanwhile: it sees the old one or the new one whole.
        SafeReplaceFileWith(path, WriteIconCache(CacheStamp(), side, cache.entries));
    }
}

// Written once the event loop runs, after whatever start-up still looks up.
void MarkDirty(SideCache& cache) {
    static bool scheduled = false;
    cache.dirty = true;
    if (scheduled || !qApp) return;
    scheduled = true;
    QTimer::singleShot(0, qApp, [] {
        scheduled = false;
        SaveCaches();
    });
}

// A present entry of a square ARGB32 picture.
TIconCacheEntry EntryOf(const QImage& square) {
    const int side = square.width();
    TIconCacheEntry entry;
    entry.Present = true;
    entry.Pixels.resize(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y)
        std::memcpy(entry.Pixels.data() + size_t(y) * side, square.constScanLine(y), size_t(side) * 4);
    return entry;
}

// The pixels of a present entry of the side x side file, without a copy.
QImage ViewOf(const TIconCacheEntry& entry, int side) {
    return QImage(reinterpret_cast<const uchar*>(entry.Pixels.data()), side, side, side * 4, QImage::Format_ARGB32);
}

TIconCacheEntry Draw(const TThemePicture& picture, int size) {
    const QIcon icon = Find(picture);
    const QPixmap pixmap = icon.isNull() ? QPixmap() : icon.pixmap(QSize(size, size));
    if (pixmap.isNull()) return TIconCacheEntry();
    // A theme without that size gives a smaller picture: centred, never stretched.
    QImage out(size, size, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        const QImage in = pixmap.toImage();
        p.drawImage((size - in.width()) / 2, (size - in.height()) / 2, in);
    }
    return EntryOf(out);
}

std::string CacheKey(const TThemePicture& picture) {
    return std::string(picture.Name ? picture.Name : "") + '\n' + (picture.Fallback ? picture.Fallback : "") + '\n' +
           std::to_string(int(picture.Standard));
}

// The entry under key in the side x side file, drawn into the cache when it has none.
template <class DrawEntry>
const TIconCacheEntry& CachedEntry(int side, const std::string& key, DrawEntry&& draw) {
    SideCache& cache = CacheOf(side);
    auto it = cache.entries.find(key);
    if (it == cache.entries.end()) {
        it = cache.entries.emplace(key, draw()).first;
        MarkDirty(cache);
    }
    return it->second;
}

}  // namespace

bool LoadThemePicture(const TThemePicture& picture, int size, TBitmap* image) {
    if (!image) return false;
    if (size <= 0 || size > kIconCacheMaxSide || IconThemeState().off) {
        image->Assign(nullptr);
        return false;
    }
    const TIconCacheEntry& entry = CachedEntry(size, CacheKey(picture), [&] { return Draw(picture, size); });
    if (!entry.Present) {
        image->Assign(nullptr);
        return false;
    }
    QImageToBitmap(ViewOf(entry, size), image, pf32bit);
    image->SetAlphaFormat(afDefined);
    return true;
}

namespace {

// A theme icon as an item view paints it at w x h (normal, off) is kept in the cache under
// "painted", its name, "<w>x<h>", whether stretched smoothly and, for a selected item, the
// highlight it is tinted with, in the file of the larger of w and h, the picture in the
// file's top-left corner: copying it is what the theme's own paint gives.
class CachedThemeEngine final : public QIconEngine {
public:
    CachedThemeEngine(const char* name, QIcon theme) : shared_(std::make_shared<Shared>()) {
        shared_->key = std::string("painted\n") + name;
        shared_->theme = std::move(theme);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return shared_->theme.actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return shared_->theme.pixmap(size, 1.0, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        if (const QPixmap* kept = Kept(painter, rect.size(), mode, state)) painter->drawPixmap(rect.topLeft(), *kept);
        else shared_->theme.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QString key() const override { return QStringLiteral("PictavoCachedTheme"); }
    QIconEngine* clone() const override { return new CachedThemeEngine(*this); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return shared_->theme.availableSizes(mode, state);
    }
    QString iconName() override { return shared_->theme.name(); }
    bool isNull() override { return shared_->theme.isNull(); }

private:
    struct Shared {
        std::string key;
        QIcon theme;
        std::map<std::string, QPixmap> kept;  // by the cache's key; null: nothing painted
    };

    // Only where a copy of the pixels is what the theme's own paint gives: normal or selected
    // pictures on an unscaled device, moved but not scaled, blended over what is there.
    const QPixmap* Kept(QPainter* painter, const QSize& size, QIcon::Mode mode, QIcon::State state) {
        const int side = std::max(size.width(), size.height());
        if ((mode != QIcon::Normal && mode != QIcon::Selected) || state != QIcon::Off || size.isEmpty() ||
            side > kIconCacheMaxSide || IconThemeState().off || !painter->device() ||
            painter->device()->devicePixelRatio() != 1.0 || painter->worldTransform().type() > QTransform::TxTranslate ||
            painter->compositionMode() != QPainter::CompositionMode_SourceOver)
            return nullptr;
        // A theme's picture may be stretched to the size: smoothly or not, as the painter says.
        const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
        Shared& s = *shared_;
        std::string key = s.key + '\n' + std::to_string(size.width()) + 'x' + std::to_string(size.height()) +
                          (smooth ? " smooth" : "");
        if (mode == QIcon::Selected) {
            char tint[32];
            std::snprintf(tint, sizeof tint, " selected #%08x",
                          unsigned(QGuiApplication::palette().color(QPalette::Normal, QPalette::Highlight).rgba()));
            key += tint;
        }
        auto it = s.kept.find(key);
        if (it == s.kept.end()) {
            QPixmap kept;
            // A size the theme would place inside a larger one is left to it.
            if (s.theme.actualSize(size) == size) {
                const TIconCacheEntry& entry =
                    CachedEntry(side, key, [&] { return Painted(s.theme, size, side, smooth, mode); });
                if (entry.Present)
                    kept = QPixmap::fromImage(ViewOf(entry, side)
                                                  .copy(0, 0, size.width(), size.height())
                                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied));
            }
            it = s.kept.emplace(std::move(key), kept).first;
        }
        return it->second.isNull() ? nullptr : &it->second;
    }

    static TIconCacheEntry Painted(const QIcon& theme, const QSize& size, int side, bool smooth, QIcon::Mode mode) {
        QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        {
            QPainter p(&out);
            p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            theme.paint(&p, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode, QIcon::Off);
        }
        return EntryOf(out.convertToFormat(QImage::Format_ARGB32));
    }

    std::shared_ptr<Shared> shared_;
};

}  // namespace

QIcon CachedThemeIcon(const char* name) {
    if (!name || !*name || IconThemeState().off || !qApp || qApp->devicePixelRatio() != 1.0) return QIcon();
    // As QIcon::fromTheme with a fallback judges a theme's icon.
    QIcon theme = QIcon::fromTheme(QString::fromUtf8(name));
    if (theme.isNull() || theme.availableSizes().isEmpty()) return QIcon();
    return QIcon(new CachedThemeEngine(name, std::move(theme)));
}

int AddThemePicture(TImageList* list, const TThemePicture& picture) {
    if (!list) return -1;
    TBitmap image;
    if (!LoadThemePicture(picture, list->Width(), &image)) return -1;
    return list->AddAlpha(&image);
}

void ForgetThemePictures() {
    for (auto& [side, cache] : SideCaches())
        if (!cache.dirty) cache = SideCache();
}

const char* CurrentIconTheme() { return IconThemeState().off ? "" : IconThemeState().theme.c_str(); }
