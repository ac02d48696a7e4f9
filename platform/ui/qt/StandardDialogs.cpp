// The layer's own common dialogs over Qt's, each run in a loop of the layer until it is
// answered (Qt's exec is not used: it ends when the dialog hides).
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/print/PrintModule.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiPrivate.h"
#include "platform/ui/qt/UiState.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSortFilterProxyModel>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

using namespace ui_detail;

namespace {

// Qt keeps a dialog above its parent (transient for it, in its layer).
QWidget* DialogParent() {
    TCustomForm* f = DialogOpener(nullptr);
    return f ? f->Widget() : nullptr;
}

// Shows the dialog application-modal and handles messages until it is answered. Other
// windows of the program that stay on top would cover it: it joins their layer. The window it
// came from gets the focus back when it closes.
bool RunDialog(QDialog* d) {
    RequireApplication();
    TCustomForm* opener = DialogOpener(nullptr);
    const std::weak_ptr<bool> openerAlive = opener ? AliveToken(opener) : std::weak_ptr<bool>();
    bool done = false, accepted = false;
    QObject::connect(d, &QDialog::finished, d, [&](int r) {
        done = true;
        accepted = r == QDialog::Accepted;
    });
    d->setWindowModality(Qt::ApplicationModal);
    if (OwnStayOnTopFormShows(nullptr)) d->setWindowFlag(Qt::WindowStaysOnTopHint);
    Application->EnterModal();
    d->open();
    // Whether it had the focus as it closed: Qt hides it before it tells.
    bool hadFocus = false;
    while (!done && !Application->Terminated()) {
        hadFocus = d->isActiveWindow();
        Application->HandleMessage();
    }
    Application->LeaveModal();
    if (!done) d->reject();
    if (done && hadFocus) ReturnFocusAfterDialog(openerAlive, opener);
    return accepted;
}

// "Pictures (*.png)" + {"*.png", "*.*"} -> "Pictures (*.png *)": Qt reads the masks from
// the trailing parentheses, and "*.*" of the class library means every file.
QString QtFilter(const TFileFilter& f) {
    QString description = QStr(f.Description).trimmed();
    if (description.endsWith(u')')) {
        const qsizetype open = description.lastIndexOf(u'(');
        if (open > 0) description = description.left(open).trimmed();
    }
    QStringList masks;
    for (const AnsiString& m : f.Masks)
        masks << (m == "*.*" || m == ExecutableFilesMask ? QStringLiteral("*") : QStr(m));
    return description + QStringLiteral(" (") + masks.join(u' ') + u')';
}

bool ListsExecutables(const TFileFilter& f) {
    return std::find(f.Masks.begin(), f.Masks.end(), AnsiString(ExecutableFilesMask)) != f.Masks.end();
}

// Name filters cannot see the execute bit: under an executables filter this hides the
// files that may not be run.
class ListedFiles : public QSortFilterProxyModel {
public:
    explicit ListedFiles(std::vector<TFileFilter> filters) : filters_(std::move(filters)) {}
    void Select(int index) {
        current_ = index;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files || current_ < 0 || size_t(current_) >= filters_.size() || !ListsExecutables(filters_[current_]))
            return true;
        return FileMatchesFilter(filters_[current_], Ansi(files->filePath(files->index(row, 0, parent))));
    }

private:
    std::vector<TFileFilter> filters_;
    int current_ = 0;
};

// Holds a layer control in the file dialog's layout for one run: the control follows the
// host's size, and its widget goes back to the parking widget before the dialog goes.
class AreaHost : public QWidget {
public:
    AreaHost(TWinControl* control, bool side) : control_(control), alive_(AliveToken(control)) {
        if (side) {
            setFixedWidth(control->Width());
            setMinimumHeight(control->Height());
        } else {
            setFixedHeight(control->Height());
        }
        QWidget* w = control->Widget();
        w->setParent(this);
        w->setGeometry(0, 0, control->Width(), control->Height());
        if (control->Visible()) w->show();
    }
    ~AreaHost() override {
        if (alive_.expired()) return;
        QWidget* w = control_->Widget();
        w->hide();
        w->setParent(ParkingWidget());
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (alive_.expired()) return;
        control_->Widget()->setGeometry(0, 0, width(), height());
        CallProgram(control_, [&] { control_->SetBounds(0, 0, width(), height()); });
    }

private:
    TWinControl* control_;
    std::weak_ptr<bool> alive_;
};

// The derived dialog's areas beside and below the file list, and what the user points at.
void AddAreas(QFileDialog& d, TOpenDialog* od, const QStringList& filterNames,
              std::vector<std::unique_ptr<AreaHost>>& hosts) {
    TWinControl* side = od->SideArea();
    TWinControl* custom = od->CustomArea();
    if (!side && !custom) return;
    auto* grid = qobject_cast<QGridLayout*>(d.layout());
    if (!grid) return;
    const int rows = grid->rowCount(), columns = grid->columnCount();
    if (side) {
        hosts.push_back(std::make_unique<AreaHost>(side, true));
        grid->addWidget(hosts.back().get(), 0, columns, rows, 1);
    }
    if (custom) {
        hosts.push_back(std::make_unique<AreaHost>(custom, false));
        grid->addWidget(hosts.back().get(), rows, 0, 1, columns);
    }
    // Room for the list beside the side area.
    d.resize(d.sizeHint().expandedTo(QSize(side ? 520 + side->Width() : 600, 440)));
    const auto alive = AliveToken(side ? side : custom);
    auto tell = [od, alive](auto&& f) {
        if (!alive.expired()) CallProgram(od, f);
    };
    QObject::connect(&d, &QFileDialog::currentChanged, &d, [od, tell](const QString& path) {
        const bool file = !path.isEmpty() && !QFileInfo(path).isDir();
        tell([&] { od->DialogFileChanged(file ? Ansi(path) : AnsiString()); });
    });
    QObject::connect(&d, &QFileDialog::filterSelected, &d, [od, tell, filterNames](const QString& name) {
        const int index = int(filterNames.indexOf(name)) + 1;
        if (index > 0) tell([&] { od->DialogFilterChanged(index); });
    });
    if (auto* edit = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        QObject::connect(edit, &QLineEdit::textChanged, &d,
                         [od, tell](const QString& text) { tell([&] { od->DialogNameTyped(Ansi(text)); }); });
}

// Qt sizes the detail columns once, from sample texts, and the sizes, types and dates listed
// outgrow them ("93....KiB"): they follow what they show, and the name takes the rest.
void FitDetailColumns(QFileDialog& d) {
    auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree) return;
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    for (int c = 0; c < header->count(); ++c)
        header->setSectionResizeMode(c, c == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

bool RunFileDialog(TOpenDialog* od) {
    QFileDialog d(DialogParent());
    if (od->SideArea() || od->CustomArea()) d.setOption(QFileDialog::DontUseNativeDialog, true);
    const bool save = od->IsSaveDialog();
    const TOpenOptions o = od->Options();
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save) d.setFileMode(QFileDialog::AnyFile);
    else if (o.Contains(ofAllowMultiSelect)) d.setFileMode(QFileDialog::ExistingFiles);
    else d.setFileMode(o.Contains(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite, !o.Contains(ofOverwritePrompt));
    d.setOption(QFileDialog::DontResolveSymlinks, o.Contains(ofNoDereferenceLinks));
    d.setOption(QFileDialog::ReadOnly, false);
    d.setWindowTitle(od->Title().IsEmpty() ? QString(save ? "Save As" : "Open") : QStr(od->Title()));
    const std::vector<TFileFilter> filters = ParseFileFilter(od->Filter());
    QStringList names;
    for (const TFileFilter& f : filters) names << QtFilter(f);
    if (std::any_of(filters.begin(), filters.end(), ListsExecutables)) {
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        auto* listed = new ListedFiles(filters);
        listed->setParent(&d);
        d.setProxyModel(listed);
        QObject::connect(&d, &QFileDialog::filterSelected, listed,
                         [listed, names](const QString& name) { listed->Select(int(names.indexOf(name))); });
    }
    if (!names.isEmpty()) {
        d.setNameFilters(names);
        const int index = od->FilterIndex();
        if (index >= 1 && index <= int(names.size())) d.selectNameFilter(names[index - 1]);
        if (auto* listed = dynamic_cast<ListedFiles*>(d.proxyModel()))
            listed->Select(index >= 1 && index <= int(names.size()) ? index - 1 : 0);
    }
    // A name typed without an extension gets the chosen type's, as the dialog completes it
    // before it answers.
    auto suffixFor = [od](int index) { return QStr(od->ExtensionForFilter(index)); };
    d.setDefaultSuffix(suffixFor(od->FilterIndex()));
    QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d, names, suffixFor](const QString& name) {
        d.setDefaultSuffix(suffixFor(int(names.indexOf(name)) + 1));
    });
    if (!od->InitialDir().IsEmpty()) d.setDirectory(QStr(od->InitialDir()));
    if (!od->FileName().IsEmpty()) d.selectFile(QStr(od->FileName()));
    // Destroyed before the dialog, so the areas' controls get their widgets back.
    std::vector<std::unique_ptr<AreaHost>> hosts;
    AddAreas(d, od, names, hosts);
    FitDetailColumns(d);
    if (!RunDialog(&d)) return false;
    const QStringList chosen = d.selectedFiles();
    if (chosen.isEmpty()) return false;
    od->Files()->Clear();
    for (const QString& f : chosen) od->Files()->Add(Ansi(f));
    od->SetFileName(Ansi(chosen.front()));
    const qsizetype filterIndex = names.indexOf(d.selectedNameFilter());
    if (filterIndex >= 0) od->SetFilterIndex(int(filterIndex) + 1);
    return true;
}

bool RunFolderDialog(TFolderDialog* fd) {
    QFileDialog d(DialogParent());
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    d.setWindowTitle(fd->Title().IsEmpty() ? QString("Select Folder") : QStr(fd->Title()));
    if (!fd->Path().IsEmpty()) d.setDirectory(QStr(fd->Path()));
    if (!RunDialog(&d)) return false;
    const QStringList chosen = d.selectedFiles();
    if (chosen.isEmpty()) return false;
    fd->SetPath(Ansi(chosen.front()));
    return true;
}

bool RunColorDialog(TColorDialog* cd) {
    QColorDialog d(DialogParent());
    TStrings* custom = cd->CustomColors();
    for (int i = 0; i < 16; ++i) {
        const AnsiString value = custom->Values("Color" + AnsiString(char('A' + i)));
        int v = 0;
        if (!value.IsEmpty() && TryStrToInt("$" + value, v)) QColorDialog::setCustomColor(i, ToQColor(TColor(v)));
    }
    d.setCurrentColor(ToQColor(cd->Color()));
    d.setWindowTitle("Color");
    if (!RunDialog(&d)) return false;
    cd->SetColor(FromQColor(d.selectedColor()));
    for (int i = 0; i < 16; ++i)
        custom->SetValue("Color" + AnsiString(char('A' + i)),
                         IntToHex(int(FromQColor(QColorDialog::customColor(i))), 6));
    return true;
}

bool RunFontDialog(TFontDialog* fd) {
    QFontDialog d(DialogParent());
    d.setCurrentFont(ToQFont(*fd->Font()));
    d.setWindowTitle("Font");
    if (!RunDialog(&d)) return false;
    const QFont f = d.selectedFont();
    TFont* font = fd->Font();
    font->SetName(Ansi(f.family()));
    if (f.pixelSize() > 0) font->SetHeight(-f.pixelSize());
    else font->SetSize(int(f.pointSizeF() + 0.5));
    TFontStyles style;
    if (f.bold()) style << fsBold;
    if (f.italic()) style << fsItalic;
    if (f.underline()) style << fsUnderline;
    if (f.strikeOut()) style << fsStrikeOut;
    font->SetStyle(style);
    return true;
}

// What choosing an output file that exists does: the file stays, the printout goes beside it.
QString ExistingPrintoutQuestion(const QString& file) {
    const AnsiString next = TPrinter::NextPrintoutFile(Ansi(file));
    QString text = QStringLiteral("%1 already exists.\n\nIt is kept as it is: a printout never replaces a file, so "
                                  "each print goes to the first free numbered name beside it")
                       .arg(file);
    if (!next.IsEmpty() && next != Ansi(file)) text += QStringLiteral(", now \"%1\"").arg(QStr(ExtractFileName(next)));
    return text + QStringLiteral(".\n\nUse this name?");
}

bool RunPrinterDialog(TPrinterSetupDialog* pd) {
    const TPrintModule& module = PrintModule();
    TPrintSettings settings;
    if (pd->PrinterName() == FilePrinterName) {
        settings.toFile = true;
        settings.fileName = QStr(pd->OutputFileName());
    } else {
        settings.printerName = QStr(pd->PrinterName());
    }
    settings.landscape = pd->Orientation() == poLandscape;
    settings.copies = pd->Copies();
    if (!module.printerDialog(settings, DialogParent(), pd->StayOnTop(), RunDialog, ExistingPrintoutQuestion))
        return false;
    if (settings.toFile) {
        pd->SetPrinterName(FilePrinterName);
        pd->SetOutputFileName(Ansi(settings.fileName));
    } else {
        pd->SetPrinterName(Ansi(settings.printerName));
    }
    pd->SetOrientation(settings.landscape ? poLandscape : poPortrait);
    pd->SetCopies(settings.copies);
    return true;
}

}  // namespace

bool RunStandardDialog(TCommonDialog* dialog) {
    if (auto* od = dynamic_cast<TOpenDialog*>(dialog)) return RunFileDialog(od);
    if (auto* fd = dynamic_cast<TFolderDialog*>(dialog)) return RunFolderDialog(fd);
    if (auto* cd = dynamic_cast<TColorDialog*>(dialog)) return RunColorDialog(cd);
    if (auto* fd = dynamic_cast<TFontDialog*>(dialog)) return RunFontDialog(fd);
    if (auto* pd = dynamic_cast<TPrinterSetupDialog*>(dialog)) return RunPrinterDialog(pd);
    return false;
}
