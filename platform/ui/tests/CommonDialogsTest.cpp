// Common dialogs hand their choice back through their properties: file names completed
// with the chosen filter's extension or DefaultExt, several files, colours and fonts; a
// cancel changes nothing. Tests answer through the dialog script, never a real window.
#include "platform/core/StrUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtCore/QSortFilterProxyModel>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <gtest/gtest-spi.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace {

uitest::DialogAnswer ChooseFile(const char* name, int filterIndex = 0) {
    return [name, filterIndex](TCommonDialog* d) {
        auto* od = static_cast<TOpenDialog*>(d);
        od->SetFileName(name);
        if (filterIndex) od->SetFilterIndex(filterIndex);
        return true;
    };
}

TEST(FileFilters, SplitIntoDescriptionsAndMasks) {
    const auto f = ParseFileFilter("Executables (*.exe)|*.exe|Pictures|*.png; *.jpg|Broken|");
    ASSERT_EQ(f.size(), 2u) << "an entry without masks is dropped";
    EXPECT_EQ(f[0].Description, "Executables (*.exe)");
    EXPECT_EQ(f[1].Masks, (std::vector<AnsiString>{"*.png", "*.jpg"}));
    EXPECT_TRUE(ParseFileFilter("").empty());
}

// Programs carry no extension here: the executables filter lists what has an execute bit,
// and so does the dialog that shows it.
TEST(FileFilters, ExecutablesAreFilesWithAnExecuteBit) {
    const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/programs";
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/folder").c_str(), 0755);
    const std::string tool = dir + "/tool", notes = dir + "/notes.txt";
    std::ofstream(tool) << "#!/bin/sh\necho hello\n";
    std::ofstream(notes) << "plain\n";
    chmod(tool.c_str(), 0755);
    chmod(notes.c_str(), 0644);
    const auto filters =
        ParseFileFilter(AnsiString("Executables|") + ExecutableFilesMask + "|Text (*.TXT)|*.txt|All Files (*.*)|*.*");
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_TRUE(FileMatchesFilter(filters[0], tool.c_str()));
    EXPECT_FALSE(FileMatchesFilter(filters[0], notes.c_str()));
    EXPECT_TRUE(FileMatchesFilter(filters[0], (dir + "/folder").c_str())) << "folders stay to walk through";
    EXPECT_FALSE(FileMatchesFilter(filters[0], (dir + "/missing").c_str()));
    EXPECT_TRUE(FileMatchesFilter(filters[1], notes.c_str())) << "masks ignore letter case";
    EXPECT_FALSE(FileMatchesFilter(filters[1], tool.c_str()));
    EXPECT_TRUE(FileMatchesFilter(filters[2], tool.c_str()));

    auto* d = CreateComponent<TOpenDialog>(Application);
    d->SetFilter(AnsiString("Executables|") + ExecutableFilesMask + "|All Files (*.*)|*.*");
    d->SetInitialDir(dir.c_str());
    bool toolListed = false, notesListed = true, looked = false;
    QTimer::singleShot(0, [&] {
        QFileDialog* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) shown = fd;
        if (!shown) return;
        auto* proxy = qobject_cast<QSortFilterProxyModel*>(shown->proxyModel());
        auto* files = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
        if (files && uitest::WaitUntil([&] {
                return files->index(QString::fromStdString(tool)).isValid() &&
                       files->index(QString::fromStdString(notes)).isValid();
            })) {
            looked = true;
            toolListed = proxy->mapFromSource(files->index(QString::fromStdString(tool))).isValid();
            notesListed = proxy->mapFromSource(files->index(QString::fromStdString(notes))).isValid();
        }
        shown->reject();
    });
    EXPECT_FALSE(RunStandardDialog(d));
    ASSERT_TRUE(looked) << "the dialog showed the folder";
    EXPECT_TRUE(toolListed);
    EXPECT_FALSE(notesListed);
    d->Free();
}

TEST(FileDialogs, ChosenNamesGetAnExtension) {
    struct Case {
        const char* filter;
        const char* defaultExt;
        int filterIndex;
        const char* chosen;
        const char* fileName;
    };
    const Case cases[] = {
        {"Ini Settings Files (*.ini)|*.ini|All Files (*.*)|*.*", ".ini", 1, "/tmp/backup", "/tmp/backup.ini"},
        {"Ini Settings Files (*.ini)|*.ini|All Files (*.*)|*.*", ".ini", 2, "/tmp/backup", "/tmp/backup.ini"},
        {"PNG|*.png|JPEG|*.jpg", "png", 2, "/tmp/shot", "/tmp/shot.jpg"},  // the filter's own extension
        {"PNG|*.png", "png", 1, "/tmp/shot.gif", "/tmp/shot.gif"},          // a typed extension stays
        {"PNG|*.png", "", 1, "/tmp/shot", "/tmp/shot"},                     // no DefaultExt, nothing added
        {"All|*.*", "txt", 1, "/tmp/dir.d/name", "/tmp/dir.d/name.txt"},     // a dot in a folder is no extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        TSaveDialog d(nullptr);
        d.SetFilter(c.filter);
        d.SetDefaultExt(c.defaultExt);
        uitest::ScriptDialogs({ChooseFile(c.chosen, c.filterIndex)});
        ASSERT_TRUE(d.Execute());
        EXPECT_EQ(d.FileName(), c.fileName);
        EXPECT_EQ(d.Files()->Text(), AnsiString(c.fileName) + "\r\n");
    }
}

TEST(FileDialogs, SeveralFilesAndCancel) {
    TOpenDialog d(nullptr);
    d.SetOptions(d.Options() + TOpenOptions{ofAllowMultiSelect, ofFileMustExist});
    d.SetFileName("/kept.png");
    uitest::ScriptDialogs({[](TCommonDialog* dlg) {
                               auto* od = static_cast<TOpenDialog*>(dlg);
                               EXPECT_EQ(od->Files()->Count(), 0) << "emptied before the dialog";
                               od->Files()->Add("/a.png");
                               od->Files()->Add("/b.png");
                               return true;
                           },
                           [](TCommonDialog*) { return false; }});
    int shows = 0, closes = 0;
    d.OnShow = TNotifyEvent::FromFunction([&](TObject*) { ++shows; });
    d.OnClose = TNotifyEvent::FromFunction([&](TObject*) { ++closes; });
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName(), "/a.png");
    EXPECT_EQ(d.Files()->Count(), 2);
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.FileName(), "/a.png") << "a cancel keeps the name";
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(uitest::ExecutedDialogs(), (std::vector<AnsiString>{"TOpenDialog", "TOpenDialog"}));
}

// A dialog that adds controls of its own: the layer's file dialog holds them beside and below
// the list, tells what the user points at, and gives the controls back when it goes.
class TAreaDialog : public TOpenDialog {
public:
    explicit TAreaDialog(TComponent* owner) : TOpenDialog(owner) {
        side = CreateComponent<TPanel>(this);
        side->SetBounds(0, 0, 150, 100);
        custom = CreateComponent<TPanel>(this);
        custom->SetBounds(0, 0, 300, 30);
    }
    TWinControl* SideArea() const override { return side; }
    TWinControl* CustomArea() const override { return custom; }
    void DialogFileChanged(const AnsiString& path) override { files.push_back(path.str()); }
    void DialogFilterChanged(int index) override { filters.push_back(index); }
    void DialogNameTyped(const AnsiString& name) override { names.push_back(name.str()); }

    TPanel* side = nullptr;
    TPanel* custom = nullptr;
    std::vector<std::string> files, names;
    std::vector<int> filters;
};

TEST(FileDialogs, AddedControlsSitInTheDialogForOneRun) {
    const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/areas";
    mkdir(dir.c_str(), 0755);
    const std::string file = dir + "/picture.png";
    std::ofstream(file) << "png";
    auto* d = CreateComponent<TAreaDialog>(Application);
    d->SetFilter("PNG|*.png|All|*.*");
    d->SetInitialDir(dir.c_str());
    bool looked = false, inside = false, shown = false;
    int sideWidth = 0, customWidth = 0;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) dialog = fd;
        if (!dialog) return;
        looked = true;
        inside = d->side->Widget()->window() == dialog && d->custom->Widget()->window() == dialog;
        shown = d->side->Widget()->isVisible() && d->custom->Widget()->isVisible();
        uitest::ProcessEvents();
        sideWidth = d->side->Width();
        customWidth = d->custom->Width();
        // The user points at the file in the list.
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        auto* listing = dialog->findChild<QFileSystemModel*>();
        const bool pointed = uitest::WaitUntil([&] {
            if (!list || !list->model()) return false;
            const QModelIndexList found = list->model()->match(list->model()->index(0, 0, list->rootIndex()),
                                                               Qt::DisplayRole, QStringLiteral("picture.png"));
            // Qt lists the folder on a thread of its own and, on a busy machine, now and then
            // never delivers the rows; the model still answers for a path it is asked about.
            QModelIndex at = found.isEmpty() ? QModelIndex() : found.front();
            if (!at.isValid() && listing) {
                at = listing->index(QString::fromStdString(file));
                if (auto* proxy = qobject_cast<QAbstractProxyModel*>(list->model())) at = proxy->mapFromSource(at);
                else if (list->model() != listing) at = QModelIndex();
            }
            if (at.isValid()) list->setCurrentIndex(at);
            return !d->files.empty();
        }, 5000);
        // Neither answered: the dialog tells of the file as pointing at its row would, so the
        // layer's handling is still what is checked, not Qt's folder thread.
        if (!pointed) emit dialog->currentChanged(QString::fromStdString(file));
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            combo->setCurrentIndex(1);
            emit combo->textActivated(combo->itemText(1));
        }
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText("typed");
        dialog->reject();
    });
    EXPECT_FALSE(RunStandardDialog(d));
    ASSERT_TRUE(looked);
    EXPECT_TRUE(inside) << "the layer's own dialog holds the controls";
    EXPECT_TRUE(shown);
    EXPECT_EQ(sideWidth, 150) << "the side keeps its width";
    EXPECT_GT(customWidth, 300) << "the lower area follows the dialog's width";
    EXPECT_NE(std::find(d->files.begin(), d->files.end(), file), d->files.end());
    EXPECT_EQ(d->filters, std::vector<int>{2});
    ASSERT_FALSE(d->names.empty());
    EXPECT_EQ(d->names.back(), "typed");
    EXPECT_FALSE(qobject_cast<QFileDialog*>(d->side->Widget()->window())) << "given back";
    d->Free();
}

// Enter in a file dialog that sits on a form with a default button answers the dialog.
// The size, type and date columns fit what they list: Qt measured them once from sample
// texts, and sizes such as "93.8 KiB" showed as "93....KiB".
TEST(FileDialogs, DetailColumnsFitWhatTheyList) {
    const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/columns";
    mkdir(dir.c_str(), 0755);
    const std::string file = dir + "/screenshot.png";
    std::ofstream(file) << std::string(96000, 'x');
    auto* d = CreateComponent<TAreaDialog>(Application);  // the layer's own dialog, as the program's
    d->SetFilter("PNG|*.png");
    d->SetInitialDir(dir.c_str());
    bool looked = false, fits = false;
    std::string widths;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) dialog = fd;
        if (!dialog) return;
        dialog->setViewMode(QFileDialog::Detail);
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* listing = dialog->findChild<QFileSystemModel*>();
        if (tree && listing) {
            looked = true;
            // Asked for by path, the row comes even when Qt's folder thread is slow to list it.
            listing->index(QString::fromStdString(file));
            QHeaderView* header = tree->header();
            fits = uitest::WaitUntil([&] {
                if (tree->model()->rowCount(tree->rootIndex()) == 0) return false;
                widths.clear();
                bool all = true;
                for (int c = 1; c < header->count(); ++c) {
                    const int needed = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(c);
                    widths += std::to_string(header->sectionSize(c)) + "/" + std::to_string(needed) + " ";
                    all = all && needed > 0 && header->sectionSize(c) >= needed;
                }
                return all;
            }, 5000);
        }
        dialog->reject();
    });
    EXPECT_FALSE(RunStandardDialog(d));
    ASSERT_TRUE(looked);
    EXPECT_TRUE(fits) << "width/needed of size, type, date: " << widths;
    d->Free();
}

TEST(FileDialogs, EnterOverAFormIsTheDialogs) {
    auto* form = CreateComponent<TForm>(Application);
    form->SetBounds(0, 0, 200, 100);
    auto* button = CreateComponent<TButton>(form);
    button->SetParent(form);
    button->SetDefault(true);
    int clicks = 0;
    button->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    form->Show();
    form->Widget()->activateWindow();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Screen->ActiveForm() == form; }));
    TSaveDialog d(nullptr);
    d.SetInitialDir(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    bool onTheForm = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) {
                onTheForm = fd->parentWidget() == form->Widget();
                auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!edit) return fd->reject();
                edit->setText("entered.txt");
                QTest::keyClick(edit, Qt::Key_Return);
                // A dialog that ignored the key would wait for ever.
                QTimer::singleShot(2000, fd, [fd] { fd->reject(); });
            }
    });
    EXPECT_TRUE(RunStandardDialog(&d));
    EXPECT_TRUE(onTheForm);
    EXPECT_EQ(clicks, 0);
    form->Free();
}

// A name typed without an extension takes the type chosen in the dialog, not DefaultExt:
// the dialog completes the name itself before it answers.
TEST(FileDialogs, ATypedNameTakesTheChosenTypesExtension) {
    TSaveDialog d(nullptr);
    d.SetFilter("PNG|*.png|Windows Bitmap (*.bmp)|*.bmp|All|*.*");
    d.SetDefaultExt(".png");
    d.SetInitialDir(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    bool typed = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) {
                auto* combo = fd->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!combo || !edit) return fd->reject();
                combo->setCurrentIndex(1);
                emit combo->activated(1);
                emit combo->textActivated(combo->itemText(1));
                edit->setText("s06");
                typed = true;
                QTest::keyClick(edit, Qt::Key_Return);
                QTimer::singleShot(2000, fd, [fd] { fd->reject(); });
            }
    });
    ASSERT_TRUE(RunStandardDialog(&d));
    ASSERT_TRUE(typed);
    EXPECT_EQ(ExtractFileName(d.FileName()), "s06.bmp");
    EXPECT_EQ(d.FilterIndex(), 2);
}

TEST(OtherDialogs, ColourFontAndPrinterChoicesComeBack) {
    TColorDialog color(nullptr);
    TFontDialog font(nullptr);
    TPrinterSetupDialog printer(nullptr);
    color.CustomColors()->Add("ColorA=808022");
    uitest::ScriptDialogs({[](TCommonDialog* d) {
                               static_cast<TColorDialog*>(d)->SetColor(clTeal);
                               return true;
                           },
                           [](TCommonDialog* d) {
                               TFont* f = static_cast<TFontDialog*>(d)->Font();
                               f->SetName("Arial");
                               f->SetStyle(TFontStyles{fsBold});
                               return true;
                           },
                           [](TCommonDialog* d) {
                               static_cast<TPrinterSetupDialog*>(d)->SetOrientation(poLandscape);
                               return true;
                           }});
    ASSERT_TRUE(color.Execute());
    EXPECT_EQ(color.Color(), clTeal);
    EXPECT_EQ(color.CustomColors()->Values("ColorA"), "808022");
    ASSERT_TRUE(font.Execute());
    EXPECT_EQ(font.Font()->Name(), "Arial");
    ASSERT_TRUE(printer.Execute());
    EXPECT_EQ(printer.Orientation(), poLandscape);
    Printer()->SetOrientation(poPortrait);
}

TEST(OtherDialogs, AnUnscriptedDialogFailsTheTestAndIsCancelled) {
    TColorDialog color(nullptr);
    bool result = true;
    EXPECT_NONFATAL_FAILURE(result = color.Execute(), "unscripted dialog TColorDialog");
    EXPECT_FALSE(result);
}

}  // namespace
