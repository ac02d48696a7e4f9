// The shell list over a scratch folder: what it lists and in which order, the selection,
// refreshes, the verbs and file operations with their reports, drops and drags.
#include "platform/core/StrUtils.h"
#include "platform/core/Strings.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/graphics/ImageList.h"
#include "platform/system/FileUri.h"
#include "platform/system/TerminationSignals.h"
#include "platform/system/Trash.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DropFileSource.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtTest/QTest>
#include <QtCore/QItemSelectionModel>
#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& p) { return fs::exists(fs::symlink_status(p)); }

// Qt's warnings while it lives.
class QtWarnings {
public:
    QtWarnings() : previous_(qInstallMessageHandler(&Collect)) { sink_ = &texts; }
    ~QtWarnings() {
        qInstallMessageHandler(previous_);
        sink_ = nullptr;
    }
    std::vector<std::string> texts;

private:
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& text) {
        if (sink_) sink_->push_back(text.toStdString());
    }
    static inline std::vector<std::string>* sink_ = nullptr;
    QtMessageHandler previous_;
};

struct Operation {
    TJamShellOperations ops;
    std::vector<std::string> files;
    std::string destination;
};

class ShellListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBounds(0, 0, 500, 400);
        list = MakeList(form);
        Clipboard()->Clear();
    }
    void TearDown() override {
        SetDragLoop(nullptr);
        form->Hide();
        form->Free();
    }

    TJamShellList* MakeList(TWinControl* parent) {
        auto* l = new TJamShellList(parent);
        l->SetParent(parent);
        l->SetBounds(0, 0, 480, 380);
        l->SetViewStyle(vsReport);
        l->OnOperation = TJamOperationEvent::FromFunction(
            [this](TObject*, TJamShellOperations ops, TStrings* files, const AnsiString& destination) {
                Operation op{ops, {}, destination.str()};
                for (int i = 0; i < files->Count(); ++i) op.files.push_back(files->Strings(i).str());
                operations.push_back(op);
            });
        return l;
    }

    std::string Make(const std::string& name, const std::string& bytes = "x") {
        const std::string p = dir.File(name);
        if (name.back() == '/') fs::create_directories(p);
        else ScratchDir::Write(p, bytes);
        return name.back() == '/' ? p.substr(0, p.size() - 1) : p;
    }

    std::vector<std::string> Captions(TJamShellList* l = nullptr) const {
        l = l ? l : list;
        std::vector<std::string> out;
        for (int i = 0; i < l->ItemCount(); ++i) out.push_back(l->GetCaption(i).str());
        return out;
    }
    std::vector<std::string> Selected(TJamShellList* l = nullptr) const {
        l = l ? l : list;
        std::vector<std::string> out;
        for (int i = 0; i < l->SelectedFiles()->Count(); ++i) out.push_back(l->SelectedFiles()->Strings(i).str());
        return out;
    }
    QAbstractItemView* View(TJamShellList* l = nullptr) const {
        l = l ? l : list;
        for (QAbstractItemView* v : l->Widget()->findChildren<QAbstractItemView*>())
            if (v->isVisibleTo(l->Widget())) return v;
        return nullptr;
    }
    int Row(const std::string& caption, TJamShellList* l = nullptr) const {
        l = l ? l : list;
        for (int i = 0; i < l->ItemCount(); ++i)
            if (l->GetCaption(i) == AnsiString(caption)) return i;
        return -1;
    }
    void SelectOnly(const std::vector<std::string>& paths, TJamShellList* l = nullptr) {
        l = l ? l : list;
        l->SelectedFiles()->Clear();
        for (const std::string& p : paths) l->SelectedFiles()->Add(AnsiString(p));
    }

    ScratchDir dir;
    TForm* form = nullptr;
    TJamShellList* list = nullptr;
    std::vector<Operation> operations;
};

TEST_F(ShellListFixture, ListsTheFolderThroughTheMaskAndTheItemFilterWithTheParentFirst) {
    Make("b.png");
    Make("a.PNG");
    Make("c.jpg");
    Make("notes.txt");
    Make(".hidden.png");
    const std::string sub = Make("sub/");
    Make("skip.png");
    list->SetFilter("*.png; *.jpg");
    list->SetShowParentFolder(true);
    std::vector<std::string> asked;
    list->OnAddItem = TJamAddItemEvent::FromFunction([&](TObject*, const TJamShellListItem* item, bool& canAdd) {
        asked.push_back(item->Caption().str());
        canAdd = item->Caption() != "skip.png";
    });
    int pathChanges = 0;
    list->OnPathChanged = TNotifyEvent::FromFunction([&](TObject*) { ++pathChanges; });
    list->SetPath(AnsiString(dir.Path() + "/"));

    EXPECT_EQ(pathChanges, 1);
    EXPECT_EQ(list->Path(), AnsiString(dir.Path()));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "sub", "a.PNG", "b.png", "c.jpg"}));
    EXPECT_EQ(asked.size(), 6u) << "every entry the mask lets through, and the parent item";
    EXPECT_EQ(list->GetPath(0), AnsiString(fs::path(dir.Path()).parent_path().string()));
    EXPECT_EQ(list->GetPath(1), AnsiString(sub));
    EXPECT_TRUE(list->IsFolder(0));
    EXPECT_TRUE(list->IsFolder(1));
    EXPECT_FALSE(list->IsFolder(2));
    EXPECT_EQ(list->GetPath(2), AnsiString(dir.File("a.PNG")));
    EXPECT_THROW(list->GetPath(5), EListError);

    // Opening ".." goes up; opening a folder item goes in.
    list->SelectedFiles()->Clear();
    list->SelectedFiles()->Add(AnsiString(sub));
    list->InvokeCommand("open");
    EXPECT_EQ(list->Path(), AnsiString(sub));
    EXPECT_EQ(pathChanges, 2);
    EXPECT_EQ(Captions(), (std::vector<std::string>{".."}));
}

TEST_F(ShellListFixture, AnInstalledComparisonOrdersBothWaysAndKeepsEqualItemsInPlace) {
    Make("b.png");
    Make("a.png");
    Make("c.png");
    Make("y/");
    Make("x/");
    list->SetShowParentFolder(true);
    list->SetPath(AnsiString(dir.Path()));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "x", "y", "a.png", "b.png", "c.png"})) << "own order";

    int direction = 1, sorts = 0;
    list->OnSort = TNotifyEvent::FromFunction([&](TObject*) { ++sorts; });
    int expectedData = 7;
    const TJamCompareEvent byCaption = TJamCompareEvent::FromFunction(
        [&](TObject*, const TJamShellListItem* a, const TJamShellListItem* b, int data, int& compare) {
            EXPECT_EQ(data, expectedData);
            if (a->IsFolder() != b->IsFolder()) {
                compare = a->IsFolder() ? -1 : 1;  // folders in front in both directions
                return;
            }
            compare = direction * AnsiCompareText(a->Caption(), b->Caption());
        });
    list->OnCompare = byCaption;
    direction = -1;
    list->Resort(7);
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "y", "x", "c.png", "b.png", "a.png"}));
    direction = 1;
    list->Resort(7);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "x", "y", "a.png", "b.png", "c.png"}));

    // Everything equal: the order stays as it is.
    direction = -1;
    list->Resort(7);
    list->OnCompare = TJamCompareEvent::FromFunction(
        [](TObject*, const TJamShellListItem*, const TJamShellListItem*, int, int& compare) { compare = 0; });
    list->Resort(0);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "y", "x", "c.png", "b.png", "a.png"}));

    // Without one, a header click sorts by the column, again reversed.
    list->OnCompare = nullptr;
    std::vector<int> clicks;
    list->OnColumnClick = TJamColumnClickEvent::FromFunction([&](TObject*, int column) {
        clicks.push_back(column);
        EXPECT_EQ(list->SortColumn(), column) << "the list applied the column first";
    });
    ScratchDir::Write(dir.File("b.png"), "bigger");
    form->Show();
    list->FullRefresh();
    uitest::ProcessEvents();
    QHeaderView* header = qobject_cast<QTreeView*>(View())->header();
    const QPoint sizeColumn(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeColumn);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "x", "y", "a.png", "c.png", "b.png"}))
        << "by size, ties by name; folders in front";
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeColumn);
    EXPECT_TRUE(list->ReverseSortOrder());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "y", "x", "b.png", "c.png", "a.png"}))
        << "the same column again: reversed, folders still in front";
    EXPECT_EQ(clicks, (std::vector<int>{1, 1}));

    // A refresh sorts the new files in; an order the comparison no longer gives is sorted
    // again whole.
    list->OnCompare = byCaption;
    direction = 1;
    expectedData = 0;
    Make("d.png");
    list->SmartRefresh();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "x", "y", "a.png", "b.png", "c.png", "d.png"}));
    Make("bb.png");
    Make("0.png");
    list->FullRefresh();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"..", "x", "y", "0.png", "a.png", "b.png", "bb.png", "c.png", "d.png"}));
}

TEST_F(ShellListFixture, SelectedFilesSelectsExactlyTheAddedItemsAndReadsThemInListOrder) {
    const std::string a = Make("a.png"), b = Make("b.png"), c = Make("c.png");
    list->SetPath(AnsiString(dir.Path()));
    std::vector<std::string> events;
    list->OnSelectItem = TJamSelectItemEvent::FromFunction([&](TObject*, const TJamShellListItem* item, bool on) {
        events.push_back(item->Caption().str() + (on ? "+" : "-"));
    });
    SelectOnly({c, a, dir.File("missing.png")});
    EXPECT_EQ(Selected(), (std::vector<std::string>{a, c}));
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"c.png+", "a.png+"}));
    events.clear();
    SelectOnly({b});
    EXPECT_EQ(Selected(), (std::vector<std::string>{b}));
    EXPECT_EQ(events, (std::vector<std::string>{"a.png-", "c.png-", "b.png+"}));
    list->SelectedFiles()->Delete(0);
    EXPECT_TRUE(Selected().empty());
}

// Paths added between BeginUpdate and EndUpdate are selected in one step at the end: one
// change of the selection whatever their number, its events in list order, the last path
// added the current item. Paths not listed, or added twice, change nothing.
TEST_F(ShellListFixture, PathsAddedInOneUpdateAreSelectedInOneStep) {
    const std::string a = Make("a.png"), b = Make("b.png"), c = Make("c.png"), d = Make("d.png"), e = Make("e.png");
    Make("sub/");
    list->SetPath(AnsiString(dir.Path()));
    SelectOnly({b});
    int changes = 0;
    QObject::connect(View()->selectionModel(), &QItemSelectionModel::selectionChanged, [&] { ++changes; });
    std::vector<std::string> events;
    list->OnSelectItem = TJamSelectItemEvent::FromFunction([&](TObject*, const TJamShellListItem* item, bool on) {
        events.push_back(item->Caption().str() + (on ? "+" : "-"));
    });
    TStrings* selected = list->SelectedFiles();
    selected->BeginUpdate();
    selected->Clear();
    for (const std::string& p : {e, a, dir.File("missing.png"), c, a, d}) selected->Add(AnsiString(p));
    EXPECT_EQ(events, (std::vector<std::string>{"b.png-"})) << "nothing selected before the update ends";
    selected->EndUpdate();
    EXPECT_EQ(changes, 2) << "the clear and the one step";
    EXPECT_EQ(events, (std::vector<std::string>{"b.png-", "a.png+", "c.png+", "d.png+", "e.png+"}));
    EXPECT_EQ(Selected(), (std::vector<std::string>{a, c, d, e}));
    EXPECT_EQ(list->SelCount(), 4);
    EXPECT_EQ(View()->currentIndex().row(), Row("d.png")) << "the last path added";

    // An update that adds nothing selects nothing; one read in the middle sees what was added.
    selected->BeginUpdate();
    selected->Clear();
    selected->EndUpdate();
    EXPECT_TRUE(Selected().empty());
    selected->BeginUpdate();
    selected->Add(AnsiString(b));
    EXPECT_EQ(selected->Strings(0), AnsiString(b));
    selected->Add(AnsiString(e));
    selected->EndUpdate();
    EXPECT_EQ(Selected(), (std::vector<std::string>{b, e}));
}

// The selection is read once and kept until it or the items change: what the list reads
// follows a selection made in the view, a new order, files gone and a new folder.
TEST_F(ShellListFixture, TheSelectionReadFollowsEveryChangeOfSelectionAndItems) {
    const std::string a = Make("a.png"), b = Make("b.png"), c = Make("c.png"), d = Make("d.png");
    list->SetPath(AnsiString(dir.Path()));
    SelectOnly({b, d});
    EXPECT_EQ(Selected(), (std::vector<std::string>{b, d}));
    View()->selectionModel()->select(View()->model()->index(Row("a.png"), 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(Selected(), (std::vector<std::string>{a, b, d}));
    EXPECT_EQ(list->SelCount(), 3);
    list->SetReverseSortOrder(true);
    list->Resort();
    EXPECT_EQ(Selected(), (std::vector<std::string>{d, b, a}));
    fs::remove(b);
    list->SmartRefresh();
    EXPECT_EQ(Selected(), (std::vector<std::string>{d, a}));
    list->FullRefresh();
    EXPECT_EQ(Selected(), (std::vector<std::string>{d, a}));
    list->SelectedFiles()->Delete(0);
    EXPECT_EQ(Selected(), (std::vector<std::string>{a}));
    list->SetPath(AnsiString(Make("other/")));
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(list->SelCount(), 0);
}

TEST_F(ShellListFixture, AFullRefreshReadsTheFolderAgainBetweenItsEvents) {
    Make("a.png");
    list->SetPath(AnsiString(dir.Path()));
    std::vector<std::string> log;
    list->OnBeforeFullRefresh = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("before " + std::to_string(list->ItemCount())); });
    list->OnPopulated = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("populated " + std::to_string(list->ItemCount())); });
    Make("b.png");
    list->FullRefresh();
    EXPECT_EQ(log, (std::vector<std::string>{"before 1", "populated 2"}));
}

// The same folder read again keeps its selection and current item without telling the owner;
// another folder starts with none. A handed-over file selected just before its folder is set
// again must stay selected.
TEST_F(ShellListFixture, AFullRefreshKeepsTheSelectionAndAnotherFolderDropsIt) {
    const std::string a = Make("a.png"), b = Make("b.png"), c = Make("c.png");
    list->SetPath(AnsiString(dir.Path()));
    SelectOnly({c, a});
    std::vector<std::string> events;
    list->OnSelectItem = TJamSelectItemEvent::FromFunction([&](TObject*, const TJamShellListItem* item, bool on) {
        events.push_back(item->Caption().str() + (on ? "+" : "-"));
    });
    Make("0.png");  // moves every row down
    fs::remove(b);
    for (const auto& refresh : {+[](TJamShellList* l, const std::string&) { l->FullRefresh(); },
                                +[](TJamShellList* l, const std::string& path) { l->SetPath(AnsiString(path)); }}) {
        refresh(list, dir.Path());
        EXPECT_EQ(Selected(), (std::vector<std::string>{a, c}));
        EXPECT_EQ(View()->currentIndex().row(), Row("a.png")) << "the last one added stays current";
    }
    EXPECT_TRUE(events.empty());

    ScratchDir other;
    ScratchDir::Write(other.File("a.png"), "x");
    list->SetPath(AnsiString(other.Path()));
    EXPECT_TRUE(Selected().empty());
}

// The owner's scroll-bar rule runs after each change of layout or content; the policies it
// sets itself do not call it again.
TEST_F(ShellListFixture, LayoutAndContentChangesReachTheOwnersRule) {
    int calls = 0;
    list->OnLayoutChange = TNotifyEvent::FromFunction([&](TObject*) {
        ++calls;
        list->SetHorzScrollBarPolicy(list->ViewStyle() == vsReport ? sbpAsNeeded : sbpAlwaysOff);
        list->SetVertScrollBarPolicy(sbpAlwaysOn);
    });
    list->SetViewStyle(vsList);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(View()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    Make("a.png");
    list->SetPath(AnsiString(dir.Path()));
    EXPECT_EQ(calls, 2);
    list->SmartRefresh();
    EXPECT_EQ(calls, 3);
}

TEST_F(ShellListFixture, IconsRunInRowsWhateverStyleCameBefore) {
    for (const char* name : {"a.png", "b.png", "c.png"}) Make(name);
    list->SetPath(AnsiString(dir.Path()));
    form->Show();
    for (TViewStyle before : {vsReport, vsList, vsSmallIcon}) {
        list->SetViewStyle(before);
        list->SetViewStyle(vsIcon);
        QAbstractItemView* v = View();
        ASSERT_NE(v, nullptr);
        v->doItemsLayout();
        const QRect first = v->visualRect(v->model()->index(Row("a.png"), 0));
        const QRect second = v->visualRect(v->model()->index(Row("b.png"), 0));
        EXPECT_EQ(first.top(), second.top()) << "after style " << int(before);
        EXPECT_LT(first.left(), second.left()) << "after style " << int(before);
    }
}

// Both refreshes apply only the differences: in a folder of thousands, a change of a few
// files leaves the other items (with their thumbnails) as they were.
TEST_F(ShellListFixture, ARefreshAppliesTheChangesAndKeepsItemsSelectionAndScrollPosition) {
    form->Show();
    for (const bool full : {false, true}) {
        const std::string folder = Make(full ? "full/" : "smart/");
        const auto file = [&](const std::string& name) { return folder + "/" + name; };
        const auto numbered = [&](int i) {
            return file("f" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + ".png");
        };
        for (int i = 0; i < 200; ++i) ScratchDir::Write(numbered(i), "x");
        list->SetPath(AnsiString(folder));
        const std::string chosen = file("f150.png");
        SelectOnly({chosen});
        const TJamShellListItem* kept = list->Items(Row("f150.png"));
        uitest::ProcessEvents();
        QScrollBar* bar = View()->verticalScrollBar();
        ASSERT_GT(bar->value(), 0) << "the selected item was scrolled into view";
        const int scroll = bar->value();

        ScratchDir::Write(file("f000a.png"), "x");              // new, sorts in near the top
        ScratchDir::Write(file("f151.png"), "changed bytes");   // changed
        fs::remove(file("f010.png"));                           // gone
        if (full) list->FullRefresh();
        else list->SmartRefresh();
        uitest::ProcessEvents();

        SCOPED_TRACE(full ? "full refresh" : "smart refresh");
        EXPECT_EQ(list->ItemCount(), 200);
        EXPECT_EQ(list->GetCaption(1), "f000a.png");
        EXPECT_EQ(Row("f010.png"), -1);
        EXPECT_EQ(list->Items(Row("f151.png"))->Size(), 13u);
        EXPECT_EQ(list->Items(Row("f150.png")), kept) << "kept items stay the same objects";
        EXPECT_EQ(Selected(), (std::vector<std::string>{chosen}));
        EXPECT_EQ(View()->currentIndex().row(), Row("f150.png"));
        EXPECT_EQ(bar->value(), scroll);

        // Files gone all over the folder, some of them selected: the rest keep their selection.
        std::vector<std::string> many, survivors;
        for (int i : {20, 40, 60, 80, 100, 120, 140, 160, 180, 190}) {
            many.push_back(numbered(i));
            if (i % 3) survivors.push_back(numbered(i));
        }
        SelectOnly(many);
        const TJamShellListItem* last = list->Items(Row("f190.png"));
        for (int i = 0; i < 200; i += 3) fs::remove(numbered(i));
        if (full) list->FullRefresh();
        else list->SmartRefresh();
        EXPECT_EQ(list->ItemCount(), 200 - 67);
        EXPECT_EQ(Selected(), survivors);
        EXPECT_EQ(list->Items(Row("f190.png")), last);
        EXPECT_EQ(View()->currentIndex().row(), Row("f190.png"));
    }
}

// A termination signal that waits cuts a long folder read short, and the refresh gives way: the
// end does not wait for the rest of the folder, and the files the read did not reach are not
// taken for gone meanwhile.
TEST_F(ShellListFixture, ARefreshGivesWayToATerminationSignal) {
    const std::string folder = Make("ending/");
    const auto name = [&](int i) { return folder + "/f" + std::to_string(10000 + i) + ".png"; };
    for (int i = 0; i < 3000; ++i) ScratchDir::Write(name(i), "x");
    list->SetPath(AnsiString(folder));
    ASSERT_EQ(list->ItemCount(), 3000);
    for (int i = 0; i < 1000; ++i) fs::remove(name(i));
    ASSERT_GE(InstallTerminationSignals(), 0);
    std::raise(SIGTERM);
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full refresh" : "smart refresh");
        if (full) list->FullRefresh();
        else list->SmartRefresh();
        EXPECT_EQ(list->ItemCount(), 3000) << "nothing read while the program ends is applied";
    }
    EXPECT_TRUE(WaitForTerminationSignal(0)) << "the signal stays for the program's end";
    DrainTerminationSignals();
    RemoveTerminationSignals();
    list->SmartRefresh();
    EXPECT_EQ(list->ItemCount(), 2000);
}

TEST_F(ShellListFixture, AnInPlaceRenameReportsAndNeverReplacesAFile) {
    const std::string a = Make("a.png"), b = Make("b.png", "bbb");
    form->Show();
    list->SetPath(AnsiString(dir.Path()));
    std::vector<std::string> log;
    list->OnEdited = TJamEditedEvent::FromFunction([&](TObject*, const TJamShellListItem* item, AnsiString& s) {
        log.push_back("edited " + s.str() + " " + item->Path().str());
    });
    QtWarnings warnings;
    auto renameTo = [&](const std::string& from, const QString& name, Qt::Key key = Qt::Key_Return) {
        SelectOnly({from});
        ASSERT_TRUE(list->InvokeCommand("rename"));
        auto* editor = View()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << "the in-place editor opened";
        editor->setText(name);
        QTest::keyClick(editor, key);
        uitest::ProcessEvents();
    };

    renameTo(a, "shot.png");
    EXPECT_FALSE(Exists(a));
    EXPECT_TRUE(Exists(dir.File("shot.png")));
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].ops, TJamShellOperations{sopRename});
    EXPECT_EQ(operations[0].files, (std::vector<std::string>{a}));
    EXPECT_EQ(operations[0].destination, dir.File("shot.png"));
    EXPECT_EQ(log, (std::vector<std::string>{"edited shot.png " + dir.File("shot.png")}));
    EXPECT_NE(Row("shot.png"), -1);

    uitest::ScriptMessageBoxes({mrOk});
    renameTo(dir.File("shot.png"), "b.png");
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_NE(uitest::ShownMessageBoxes()[0].Text.Pos("already exists"), 0);
    EXPECT_EQ(ScratchDir::Read(b), "bbb");
    EXPECT_TRUE(Exists(dir.File("shot.png")));
    EXPECT_EQ(operations.size(), 1u);
    EXPECT_EQ(Row("shot.png") >= 0 && Row("b.png") >= 0, true);

    // Escape leaves the name as it was, in both styles.
    for (const TViewStyle style : {vsReport, vsIcon}) {
        list->SetViewStyle(style);
        renameTo(dir.File("shot.png"), "other.png", Qt::Key_Escape);
        EXPECT_TRUE(Exists(dir.File("shot.png")));
        EXPECT_FALSE(Exists(dir.File("other.png")));
    }
    EXPECT_EQ(operations.size(), 1u);
    EXPECT_EQ(warnings.texts, std::vector<std::string>{}) << "each view closes only its own editors";
}

// A folder watcher may hear of the new name, and have the list filled anew, before the list's
// own deferred work runs: the rename is reported all the same, and at once.
TEST_F(ShellListFixture, AnInPlaceRenameIsReportedBeforeTheListCanBeFilledAgain) {
    const std::string a = Make("a.png");
    form->Show();
    list->SetPath(AnsiString(dir.Path()));
    SelectOnly({a});
    ASSERT_TRUE(list->InvokeCommand("rename"));
    auto* editor = View()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor) << "the in-place editor opened";
    editor->setText("b.png");
    // The commit that Enter queues, and then the watcher's refresh queued behind it.
    ASSERT_TRUE(QMetaObject::invokeMethod(View(), "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor)));
    EXPECT_TRUE(Exists(dir.File("b.png")));
    list->FullRefresh();
    uitest::ProcessEvents();
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].ops, TJamShellOperations{sopRename});
    EXPECT_EQ(operations[0].files, (std::vector<std::string>{a}));
    EXPECT_EQ(operations[0].destination, dir.File("b.png"));
}

TEST_F(ShellListFixture, VerbsRunAfterTheProgramAgreedAndReportWhatWasDone) {
    const std::string a = Make("a.png"), b = Make("b.png");
    ScratchDir other;
    list->SetPath(AnsiString(dir.Path()));
    std::vector<std::string> asked;
    bool allow = true;
    list->OnContextMenuSelect = TJamContextMenuSelectEvent::FromFunction([&](TObject*, const AnsiString& verb, bool& execute) {
        asked.push_back(verb.str());
        execute = allow;
    });

    // A cleared execute flag: the program takes the verb over and nothing happens here.
    SelectOnly({a});
    allow = false;
    EXPECT_FALSE(list->InvokeCommand("delete"));
    uitest::KeyStroke(list, desktop::VK_DELETE);
    EXPECT_TRUE(Exists(a));
    EXPECT_TRUE(operations.empty());
    EXPECT_EQ(asked, (std::vector<std::string>{"delete", "delete"})) << "the Delete key asks too";
    allow = true;

    SelectOnly({a, b});
    list->ItemMenu()->Items()->Items(3)->Click();  // "Copy"
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].ops, TJamShellOperations{sopCopy});
    EXPECT_EQ(operations[0].files, (std::vector<std::string>{a, b}));
    EXPECT_EQ(Clipboard()->Files(), (std::vector<AnsiString>{a, b}));
    EXPECT_FALSE(Clipboard()->FilesCut());

    // Paste into another list: copies, never over an existing file.
    TJamShellList* second = MakeList(form);
    ScratchDir::Write(other.File("b.png"), "keep");
    second->SetPath(AnsiString(other.Path()));
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_TRUE(second->InvokeCommand("paste"));
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(operations[1].ops, (TJamShellOperations{sopPaste, sopCopy}));
    EXPECT_EQ(operations[1].files, (std::vector<std::string>{a}));
    EXPECT_EQ(operations[1].destination, other.Path());
    EXPECT_TRUE(Exists(other.File("a.png")));
    EXPECT_TRUE(Exists(a));
    EXPECT_EQ(ScratchDir::Read(other.File("b.png")), "keep");
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_NE(uitest::ShownMessageBoxes()[0].Text.Pos("b.png"), 0);
    EXPECT_NE(Row("a.png", second), -1) << "the list shows what was pasted";

    // Delete goes to the trash of the test's own data folder.
    SelectOnly({a});
    EXPECT_TRUE(list->InvokeCommand("delete"));
    ASSERT_EQ(operations.size(), 3u);
    EXPECT_EQ(operations[2].ops, TJamShellOperations{sopDelete});
    EXPECT_EQ(operations[2].files, (std::vector<std::string>{a}));
    EXPECT_FALSE(Exists(a));
    EXPECT_TRUE(Exists(GetTrashFolder().str() + "/files/a.png"));
    EXPECT_EQ(Row("a.png"), -1);
    const std::string home = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    EXPECT_EQ(GetTrashFolder().str().rfind(home, 0), 0u);
}

TEST_F(ShellListFixture, CutAndPasteBetweenTwoListsMovesTheFiles) {
    const std::string a = Make("a.png"), b = Make("b.png");
    ScratchDir other;
    list->SetPath(AnsiString(dir.Path()));
    TJamShellList* second = MakeList(form);
    second->SetPath(AnsiString(other.Path()));
    SelectOnly({a, b});
    uitest::KeyStroke(list, 'X', TShiftState{ssCtrl});
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].ops, TJamShellOperations{sopCut});
    EXPECT_TRUE(Clipboard()->FilesCut());
    EXPECT_TRUE(Exists(a)) << "cutting only marks the files";

    EXPECT_TRUE(second->InvokeCommand("paste"));
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(operations[1].ops, (TJamShellOperations{sopPaste, sopMove}));
    EXPECT_EQ(operations[1].files, (std::vector<std::string>{a, b}));
    EXPECT_EQ(operations[1].destination, other.Path());
    EXPECT_FALSE(Exists(a));
    EXPECT_TRUE(Exists(other.File("a.png")));
    EXPECT_TRUE(Exists(other.File("b.png")));
    EXPECT_EQ(Captions(second), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(Clipboard()->Files().empty()) << "moved files are off the clipboard";
    list->SmartRefresh();
    EXPECT_EQ(list->ItemCount(), 0);
}

TEST_F(ShellListFixture, FilesDroppedFromOutsideAreCopiedIntoTheShownFolder) {
    ScratchDir outside;
    ScratchDir::Write(outside.File("in 1.png"), "1");
    ScratchDir::Write(outside.File("in2.png"), "2");
    Make("a.png");
    form->Show();
    list->SetPath(AnsiString(dir.Path()));
    uitest::ProcessEvents();
    ASSERT_TRUE(uitest::DropUris(list, {FileUriFromPath(outside.File("in 1.png")), FileUriFromPath(outside.File("in2.png"))}));
    EXPECT_TRUE(Exists(dir.File("in 1.png")));
    EXPECT_TRUE(Exists(outside.File("in 1.png")));
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].ops, (TJamShellOperations{sopDrop, sopCopy}));
    EXPECT_EQ(operations[0].files, (std::vector<std::string>{outside.File("in 1.png"), outside.File("in2.png")}));
    EXPECT_EQ(operations[0].destination, dir.Path());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"a.png", "in 1.png", "in2.png"}));
}

TEST_F(ShellListFixture, DraggingItemsFillsTheDragSourceUntilTheDragEnds) {
    const std::string a = Make("a.png"), b = Make("b.png");
    Make("c.png");
    form->Show();
    list->SetPath(AnsiString(dir.Path()));
    auto* shared = new TDropFileSource(form);
    list->SetDragSource(shared);
    uitest::ProcessEvents();
    std::vector<AnsiString> during;
    bool own = false, other = true;
    SetDragLoop([&](TDropFileSource* source) {
        EXPECT_EQ(source, shared);
        during = source->DraggedFiles();
        own = source->IsDraggedFile(AnsiString(a));
        other = source->IsDraggedFile(AnsiString(dir.File("A.png")));
        return drCancel;
    });
    // In the icon styles pressing on an item and moving once drew a rubber band instead.
    for (const bool thumbnails : {false, true})
        for (const TViewStyle style : {vsReport, vsIcon, vsList}) {
            SCOPED_TRACE(std::to_string(int(style)) + (thumbnails ? " thumbnails" : ""));
            list->SetViewStyle(style);
            list->SetThumbnails(thumbnails);
            uitest::ProcessEvents();
            SelectOnly({a, b});
            during.clear();
            QAbstractItemView* view = View();
            ASSERT_TRUE(view);
            EXPECT_TRUE(view->viewport()->acceptDrops()) << "files from outside land in every style";
            const QPoint start = view->visualRect(view->model()->index(Row("a.png"), 0)).center();
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
            QTest::mouseMove(view->viewport(), start + QPoint(2, 2));
            QTest::mouseMove(view->viewport(), start + QPoint(40, 40));
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, start + QPoint(40, 40));
            EXPECT_EQ(during, (std::vector<AnsiString>{a, b}));
            EXPECT_TRUE(own);
            EXPECT_FALSE(other) << "names compare exactly";
            EXPECT_FALSE(shared->Dragging());
            EXPECT_TRUE(shared->DraggedFiles().empty());
        }
}

// Thumbnail captions get room for two lines whichever item is last: the view sizes every
// item like one of them, and captions once switched between two lines and one after a
// refresh.
TEST_F(ShellListFixture, ThumbnailCaptionsKeepTwoLinesWhateverTheLastItem) {
    const std::string longName = "a_rather_long_screenshot_name_0001.png";
    Make(longName);
    Make("b.png");
    form->Show();
    list->SetViewStyle(vsIcon);
    list->SetThumbnails(true);
    list->SetPath(AnsiString(dir.Path()));
    uitest::ProcessEvents();
    QAbstractItemView* view = View();
    ASSERT_TRUE(view);
    const auto itemSize = [&] { return view->visualRect(view->model()->index(Row(longName), 0)).size(); };
    const QSize shortLast = itemSize();
    EXPECT_GE(shortLast.height(), list->ThumbnailHeight() + 2 * view->fontMetrics().height());
    Make("c_another_rather_long_screenshot_name.png");
    list->FullRefresh();
    uitest::ProcessEvents();
    EXPECT_EQ(itemSize(), shortLast) << "a long name last";
    list->SetWrapText(false);
    uitest::ProcessEvents();
    EXPECT_LT(itemSize().height(), shortLast.height()) << "one line without wrapping";
}

TEST_F(ShellListFixture, AutomaticRefreshFollowsChangesMadeBehindTheListsBack) {
    Make("a.png");
    list->SetPath(AnsiString(dir.Path()));
    list->SetAutomaticRefresh(true);
    Make("b.png");
    fs::remove(dir.File("a.png"));
    EXPECT_TRUE(uitest::WaitUntil([&] { return Captions() == std::vector<std::string>{"b.png"}; }));
    list->SetAutomaticRefresh(false);
    Make("c.png");
    // Nothing to wait for but a refresh that must not come: twice the time one would take.
    EXPECT_FALSE(uitest::WaitUntil([&] { return Captions() != std::vector<std::string>{"b.png"}; }, 600))
        << "a change was listed with the refresh off";
    EXPECT_EQ(Captions(), (std::vector<std::string>{"b.png"}));
}

TEST_F(ShellListFixture, ColumnsAreCreatedAgainWhenTheDetailsChange) {
    list->SetViewStyle(vsIcon);
    int created = 0;
    list->OnCreateColumns = TNotifyEvent::FromFunction([&](TObject*) {
        ++created;
        list->SetDetails(list->Details());  // the program sets them up from here
    });
    list->SetViewStyle(vsReport);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(list->ColumnCount(), 4);
    list->SetDetails(false);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(list->ColumnCount(), 1);
    auto* tree = qobject_cast<QTreeView*>(View());
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->isColumnHidden(1));
    list->SetDetails(false);
    EXPECT_EQ(created, 2);
}

TEST(DropFileSource, HoldsTheFilesOnlyWhileTheDragRuns) {
    TDropFileSource source(nullptr);
    EXPECT_EQ(source.Execute(), drCancel) << "nothing to drag";
    source.Files()->Add("/tmp/x.png");
    bool sawDrag = false;
    SetDragLoop([&](TDropFileSource* s) {
        sawDrag = s->Dragging() && s->IsDraggedFile("/tmp/x.png");
        return drDropMove;
    });
    EXPECT_EQ(source.Execute(), drDropMove);
    SetDragLoop(nullptr);
    EXPECT_TRUE(sawDrag);
    EXPECT_FALSE(source.Dragging());
    EXPECT_FALSE(source.IsDraggedFile("/tmp/x.png"));
}

TEST_F(ShellListFixture, ARightClickOnAnItemShowsTheItemMenuAfterOnContextPopup) {
    const std::string a = Make("a.png");
    Make("b.png");
    form->Show();
    list->SetPath(AnsiString(dir.Path()));
    uitest::ProcessEvents();
    int popups = 0;
    list->OnContextPopup = TContextPopupEvent::FromFunction([&](TObject*, TPoint, bool&) { ++popups; });
    QAbstractItemView* view = View();
    const QPoint at = view->visualRect(view->model()->index(Row("a.png"), 0)).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &e);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(Selected(), (std::vector<std::string>{a}));
    EXPECT_TRUE(list->ItemMenu()->Showing());
    // Every verb shows its picture from the icon theme.
    ASSERT_TRUE(list->ItemMenu()->Images());
    for (int i = 0; i < list->ItemMenu()->Items()->Count(); ++i) {
        TMenuItem* entry = list->ItemMenu()->Items()->Items(i);
        if (entry->IsLine()) continue;
        EXPECT_GE(entry->ImageIndex(), 0) << entry->Caption().str();
        EXPECT_LT(entry->ImageIndex(), list->ItemMenu()->Images()->Count()) << entry->Caption().str();
    }
    list->ItemMenu()->CloseMenu();

    // A verb the program does not offer: a disabled entry, a key left to others, no question.
    list->SetVerbEnabled("delete", false);
    bool asked = false;
    list->OnContextMenuSelect =
        TJamContextMenuSelectEvent::FromFunction([&](TObject*, const AnsiString&, bool&) { asked = true; });
    QApplication::sendEvent(view->viewport(), &e);
    EXPECT_FALSE(list->ItemMenu()->Items()->Items(6)->Enabled()) << "\"&Delete\"";
    EXPECT_TRUE(list->ItemMenu()->Items()->Items(7)->Enabled()) << "\"Rena&me\"";
    list->ItemMenu()->CloseMenu();
    EXPECT_FALSE(list->InvokeCommand("delete"));
    uitest::KeyStroke(list, desktop::VK_DELETE);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(Exists(a));
    list->SetVerbEnabled("delete", true);
    EXPECT_TRUE(list->VerbEnabled("delete"));
}

// Four columns of the header's default width leave room in the list: the last one keeps its
// width rather than taking the rest.
TEST_F(ShellListFixture, ReportColumnsStartAtTheDefaultWidthWithoutStretchingTheLast) {
    auto* tree = qobject_cast<QTreeView*>(View());
    ASSERT_TRUE(tree);
    QHeaderView* header = tree->header();
    const auto sizes = [&] {
        std::vector<int> out;
        for (int c = 0; c < header->count(); ++c) out.push_back(header->sectionSize(c));
        return out;
    };
    const std::vector<int> designed(4, header->defaultSectionSize());
    EXPECT_EQ(sizes(), designed);
    form->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return tree->viewport()->width() > 4 * header->defaultSectionSize(); }));
    EXPECT_EQ(sizes(), designed);
    EXPECT_FALSE(header->stretchLastSection());
}

}  // namespace
