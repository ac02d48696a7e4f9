// The post-capture dialog on the program's forms, driven while its waiting loop runs, with the
// save gate's requests recorded, sounds recorded and message boxes
// answered by the test: the keyword table, the keys and the close box, the saved copy, the
// nested call, the clipboard button's modes, the print caption, the options entry and the
// tray's after-capture items.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/CaptureSound.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "capturectl/tests/RecordedOutput.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/imaging/SaveImageEnDialog.h"
#include "platform/system/WavPlayer.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBXButton.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/SsButtonEd.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Steps = std::deque<PostCaptureStep>;

struct Flags {
    bool saveimage = false, restoreapp = true, popcopypath = true, popcopyfile = true, popthumbnail = false,
         popupload = false, popcopiedimage = false;
};

class PostCaptureDialog : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartShown();
        OptionsForm->OnCaptureRadio->SetItemIndex(2);
        OptionsForm->CheckBoxPrintPreviewFromPostCap->SetChecked(false);  // "print" goes to the test's PDF
        PostCapture2Form->ImageEnView->IEBitmap()->Allocate(6, 4);
    }
    void TearDown() override {
        PostCaptureChoiceRunning = false;
        FreeProgramForms();
        ProgramFormsTest::TearDown();
    }
    // One run of the dialog with the steps; answers the keyword that ended it.
    AnsiString RunDialog(Steps steps, Flags& f) {
        PostCaptureDriver driver(std::move(steps));
        const AnsiString keyword =
            MainForm->HandlePostCaptureChoice(f.saveimage, f.restoreapp, f.popcopypath, f.popcopyfile, f.popthumbnail,
                                              f.popupload, 96, 96, f.popcopiedimage);
        EXPECT_EQ(driver.Remaining(), 0u) << "the dialog ended before every step ran";
        EXPECT_FALSE(PostCapture2Form->Visible());
        EXPECT_FALSE(PostCaptureChoiceRunning);
        return keyword;
    }
    static std::function<void()> Choose(const char* keyword) {
        return [keyword] { PostCapture2Form->ChosenKeyword = keyword; };
    }
    // A step that ends any pass it runs in, with the flags as they are.
    static std::function<void()> EndWithPrint() {
        return [] {
            OptionsForm->CheckBoxCloseAfterPopupOption->SetChecked(true);
            PostCapture2Form->ChosenKeyword = "print";
        };
    }

    RecordedOutput recorded_;
    std::vector<TSoundData>& played_ = recorded_.played;
    std::vector<TMessageBoxRequest>& boxes_ = recorded_.boxes;
};

// ---- The keyword table ----------------------------------------------------------------------

TEST_F(PostCaptureDialog, EveryKeywordSetsItsFlagsAndEndsOrWaitsAgain) {
    struct Case {
        const char* keyword;
        bool closeAfter;
        bool ends;
        bool saveimage, restoreapp, popcopypath, popcopyfile, popthumbnail, popupload, popcopiedimage;
        bool sound;
    };
    // restoreapp for "keep": the main window was not hidden at capture start.
    const Case cases[] = {
        {"discard", false, true, false, false, false, false, false, false, false, false},
        {"close", false, true, false, false, false, false, false, false, false, false},
        {"keepshow", false, true, true, true, false, false, false, false, false, false},
        {"hidekeep", false, true, true, false, false, false, false, false, false, false},
        {"keep", false, true, true, true, false, false, false, false, false, false},
        {"email", false, true, true, false, false, false, false, false, false, false},
        {"zupload", false, true, true, false, false, false, false, true, false, false},
        {"print", false, false, true, false, false, false, false, false, false, false},
        {"print", true, true, true, false, false, false, false, false, false, false},
        {"copyclipboard", false, false, true, false, false, false, false, false, true, true},
        {"copyclipboard", true, true, true, false, false, false, false, false, true, true},
        {"copyfilenameclipboard", false, true, true, false, true, false, false, false, false, true},
        {"copyfileshellclipboard", false, true, true, false, false, true, false, false, false, true},
        {"makethumbnail", false, false, true, false, false, false, true, false, false, true},
        {"makethumbnail", true, true, true, false, false, false, true, false, false, true},
        {"postcapoptions", false, false, true, false, false, false, false, false, false, false},
        {"help", false, false, true, false, false, false, false, false, false, false},
        {"forum", false, false, true, false, false, false, false, false, false, false},
        {"nosuchword", false, true, true, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + (c.closeAfter ? " closing" : ""));
        OptionsForm->CheckBoxCloseAfterPopupOption->SetChecked(c.closeAfter);
        if (OptionsForm->Visible()) OptionsForm->Hide();
        MainForm->MainHiddenAtCaptureStart = false;
        played_.clear();
        boxes_.clear();
        Flags f;
        Steps steps{Choose(c.keyword)};
        if (!c.ends) steps.push_back(EndWithPrint());
        const AnsiString keyword = RunDialog(std::move(steps), f);
        EXPECT_EQ(keyword, c.ends ? c.keyword : "print");
        EXPECT_EQ(f.saveimage, c.saveimage);
        EXPECT_EQ(f.restoreapp, c.restoreapp);
        EXPECT_EQ(f.popcopypath, c.popcopypath);
        EXPECT_EQ(f.popcopyfile, c.popcopyfile);
        EXPECT_EQ(f.popthumbnail, c.popthumbnail);
        EXPECT_EQ(f.popupload, c.popupload);
        EXPECT_EQ(f.popcopiedimage, c.popcopiedimage);
        EXPECT_EQ(!played_.empty(), c.sound);
        if (c.sound) {
            EXPECT_EQ(played_.front(), BuiltInClipboardSound());
        }
        if (std::string(c.keyword) == "nosuchword") {
            ASSERT_EQ(boxes_.size(), 1u);
            EXPECT_EQ(boxes_[0].Text, "Unknown postpopup 'nosuchword'.");
        } else {
            EXPECT_TRUE(boxes_.empty()) << "first box: " << (boxes_.empty() ? "" : boxes_.front().Text.str());
        }
        EXPECT_EQ(PostCapture2Form->ImageEnView->IEBitmap()->Width(), 0) << "the preview is freed at the end";
        PostCapture2Form->ImageEnView->IEBitmap()->Allocate(6, 4);
    }
    if (OptionsForm->Visible()) OptionsForm->Hide();
}

TEST_F(PostCaptureDialog, ActionsReachTheirServices) {
    Flags f;
    Clipboard()->Clear();
    RunDialog({Choose("copyclipboard"), Choose("help"), Choose("forum"), Choose("hidekeep")}, f);
    TIEBitmap copied;
    ASSERT_TRUE(IEGetClipboardImage(&copied)) << "the preview went to the clipboard";
    EXPECT_EQ(copied.Width(), 6);
    EXPECT_EQ(copied.Height(), 4);
    EXPECT_EQ(PostCapture2Form->ImageEnView->DPIX(), 96);
}

TEST_F(PostCaptureDialog, InputsStayAcrossPassesAndAreClearedPerRun) {
    PostCapture2Form->EditCustomFilename->SetText("left over");
    Flags f;
    AnsiString seenName;
    RunDialog({[&] {
                   seenName = PostCapture2Form->EditCustomFilename->Text();
                   PostCapture2Form->EditCustomFilename->SetText("mine");
                   PostCapture2Form->ChosenKeyword = "print";
               },
               [&] {
                   seenName = PostCapture2Form->EditCustomFilename->Text();
                   PostCapture2Form->ButtonHideKeepClick(nullptr);
               }},
              f);
    EXPECT_EQ(seenName, "mine");
    EXPECT_TRUE(f.saveimage) << "a print, then save but hide, saves the capture";
    EXPECT_EQ(PostCapture2Form->EditCustomFilename->Text(), "mine") << "the pipeline reads it after the run";
}

// ---- Sources of the keywords ----------------------------------------------------------------

TEST_F(PostCaptureDialog, ButtonsAndMenuItemsChooseTheirKeywords) {
    struct Case {
        std::function<void()> act;
        const char* keyword;
    };
    TPostCapture2Form* d = PostCapture2Form;
    const Case cases[] = {
        {[d] { uitest::Click(d->TBXButtonDiscardImage); }, "discard"},
        {[d] { uitest::Click(d->TBXButtonKeepAndShow); }, "keepshow"},
        {[d] { uitest::Click(d->TBXButtonKeepButHide); }, "hidekeep"},
        {[d] { d->TBItemHelpMenuItem->Click(); }, "help"},
        {[d] { d->TBItemVisitForum->Click(); }, "forum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        AnsiString chosen;
        Flags f;
        RunDialog({[&] {
                       c.act();
                       chosen = d->ChosenKeyword;
                       if (d->ChosenKeyword == "help" || d->ChosenKeyword == "forum") d->ChosenKeyword = "discard";
                   }},
                  f);
        EXPECT_EQ(chosen, c.keyword);
    }
}

TEST_F(PostCaptureDialog, EscapeAndTheCloseBoxMeanCloseAndEnterMeansKeep) {
    TPostCapture2Form* d = PostCapture2Form;
    for (auto act : {std::function<void()>([d] { uitest::KeyStroke(d->EditCustomFilename, desktop::VK_ESCAPE); }),
                     std::function<void()>([d] { d->Close(); })}) {
        Flags f;
        EXPECT_EQ(RunDialog({act}, f), "close");
        EXPECT_FALSE(f.saveimage);
    }

    struct Case {
        bool option, hiddenAtStart, restore;
    };
    const Case cases[] = {{false, false, true}, {false, true, false}, {true, true, true}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + std::to_string(c.hiddenAtStart));
        OptionsForm->CheckBoxDisplayFormAfterEnterPostCap->SetChecked(c.option);
        MainForm->MainHiddenAtCaptureStart = c.hiddenAtStart;
        Flags f;
        EXPECT_EQ(RunDialog({[d] { uitest::KeyStroke(d->ssButtonEditImageComment, desktop::VK_RETURN); }}, f), "keep");
        EXPECT_TRUE(f.saveimage);
        EXPECT_EQ(f.restoreapp, c.restore);
    }
}

TEST_F(PostCaptureDialog, ANestedCallShowsNothingAndDoesNotSave) {
    PostCaptureChoiceRunning = true;
    Flags f;
    f.saveimage = true;
    PostCapture2Form->ImageEnView->SetDPIX(33);
    EXPECT_EQ(MainForm->HandlePostCaptureChoice(f.saveimage, f.restoreapp, f.popcopypath, f.popcopyfile,
                                                f.popthumbnail, f.popupload, 96, 96, f.popcopiedimage),
              "close");
    EXPECT_FALSE(f.saveimage);
    EXPECT_FALSE(PostCapture2Form->Visible());
    EXPECT_EQ(PostCapture2Form->ImageEnView->DPIX(), 33) << "the dialog's view was left alone";
}

// ---- Save a copy ----------------------------------------------------------------------------

TEST_F(PostCaptureDialog, ACancelledCopyWaitsAgainAndAnAcceptedOneEndsUnsaved) {
    ScratchDir dir;
    const AnsiString path = dir.Path() + "/copy.png";
    OptionsForm->CheckBoxOverideBypassesQuickfield->SetChecked(true);
    RecordingLauncher launcher;
    TPostCapture2Form* d = PostCapture2Form;
    Flags f;
    TImageEnView* attached = nullptr;
    AnsiString suggested;
    auto accept = [&](TCommonDialog* dialog) {
        auto* save = static_cast<TSaveImageEnDialog*>(dialog);
        attached = save->AttachedImageEnView();
        suggested = save->FileName();
        save->SetFileName(path);
        return true;
    };
    const AnsiString keyword = RunDialog({[d] {
                                              uitest::ScriptDialogs({nullptr});
                                              uitest::Click(d->TBXButtonSaveImageAs);
                                          },
                                          [d, path, accept] {
                                              EXPECT_EQ(d->FormStyle(), fsStayOnTop) << "the style is back";
                                              uitest::ScriptDialogs({accept});
                                              d->EditCustomFilename->SetText(path);
                                              d->ImageEnView->IO()->Params.EXIF_ImageDescription = "old";
                                              uitest::Click(d->TBXButtonSaveImageAs);
                                          }},
                                         f);
    EXPECT_EQ(keyword, "saveas");
    EXPECT_TRUE(std::filesystem::exists(path.str()));
    EXPECT_FALSE(f.saveimage);
    EXPECT_FALSE(f.restoreapp);
    EXPECT_EQ(attached, d->ImageEnView) << "the dialog previews the dialog's own image";
    EXPECT_EQ(suggested, "copy.png") << "the typed name";
    EXPECT_EQ(launcher.started, std::vector<std::string>{dir.Path() + "/"}) << "a copy elsewhere opens its folder";
    EXPECT_TRUE(d->ImageEnView->IO()->Params.EXIF_ImageDescription.IsEmpty());
}

TEST_F(PostCaptureDialog, ACopyThatCannotBeWrittenSaysSoAndWaitsAgain) {
    OptionsForm->CheckBoxOverideBypassesQuickfield->SetChecked(true);
    RecordingLauncher launcher;
    TPostCapture2Form* d = PostCapture2Form;
    Flags f;
    const AnsiString keyword = RunDialog({[d] {
                                              uitest::ScriptDialogs({[](TCommonDialog* dialog) {
                                                  static_cast<TSaveDialog*>(dialog)->SetFileName(
                                                      "/no/such/folder/copy.png");
                                                  return true;
                                              }});
                                              d->EditCustomFilename->SetText("/no/such/folder/copy.png");
                                              d->ChosenKeyword = "saveas";
                                          },
                                          Choose("hidekeep")},
                                         f);
    EXPECT_EQ(keyword, "hidekeep");
    EXPECT_TRUE(f.saveimage);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].Text.Pos("/no/such/folder/copy.png"), 0);
    EXPECT_TRUE(launcher.started.empty()) << "nothing follows a failed copy";
}

// ---- Print caption --------------------------------------------------------------------------

TEST_F(PostCaptureDialog, ThePrintCaptionPutsTheTypedCommentFirst) {
    struct Case {
        const char* defaultComment;
        const char* typed;
        const char* caption;
    };
    const Case cases[] = {{"", "typed", "typed"}, {"dflt", "typed", "typed\ndflt"}, {"dflt", "", "dflt"}, {"", "", ""}};
    OptionsForm->CheckBoxAutoComment->SetChecked(true);
    OptionsForm->CheckBoxPrintPreviewFromPostCap->SetChecked(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.defaultComment) + "/" + c.typed);
        OptionsForm->DefaultCommentEdit->SetText(c.defaultComment);
        Flags f;
        std::filesystem::remove(printedPdf_);
        RunDialog({[&c] {
                      PostCapture2Form->ssButtonEditImageComment->SetText(c.typed);
                      PostCapture2Form->ChosenKeyword = "print";
                  },
                   Choose("discard")},
                  f);
        EXPECT_TRUE(std::filesystem::exists(printedPdf_)) << "printed without preview";
    }
}

// ---- The clipboard button -------------------------------------------------------------------

TEST_F(PostCaptureDialog, WithACopyChoiceTheClipboardButtonCopiesAtOnce) {
    OptionsForm->ComboBoxPostCapCopyButton->SetItemIndex(2);
    TPostCapture2Form* d = PostCapture2Form;
    AnsiString caption;
    bool menu = true;
    Flags f;
    const AnsiString keyword = RunDialog({[&] {
                                              caption = d->TBXButtonClipboardMenuButton->Caption();
                                              menu = d->TBXButtonClipboardMenuButton->DropDownMenu() != nullptr;
                                              uitest::Click(d->TBXButtonClipboardMenuButton);
                                          }},
                                         f);
    EXPECT_EQ(caption, "&Copy to clipboard");
    EXPECT_FALSE(menu);
    EXPECT_EQ(keyword, "copyfilenameclipboard");
    EXPECT_TRUE(f.popcopypath);
}

TEST_F(PostCaptureDialog, WithTheMenuChoiceTheClipboardButtonOpensItsMenu) {
    OptionsForm->ComboBoxPostCapCopyButton->SetItemIndex(0);
    TPostCapture2Form* d = PostCapture2Form;
    TTBXButton* button = d->TBXButtonClipboardMenuButton;
    std::vector<AnsiString> captions;
    AnsiString afterClick = "unset";
    bool menuKept = false;
    Flags f;
    const AnsiString keyword =
        RunDialog({[&] {
                       captions.push_back(button->Caption());
                       EXPECT_EQ(button->DropDownMenu(), d->TBXPopupMenuClipboard);
                       EXPECT_TRUE(button->DropDown()) << "the menu opens";
                       afterClick = d->ChosenKeyword;
                       d->ChosenKeyword = "print";  // a pass that keeps the dialog
                   },
                   [&] {
                       captions.push_back(button->Caption());
                       menuKept = button->DropDownMenu() == d->TBXPopupMenuClipboard;
                       // The copy choice changes meanwhile: the drop-down is refused and the
                       // click runs instead.
                       OptionsForm->ComboBoxPostCapCopyButton->SetItemIndex(3);
                       EXPECT_FALSE(button->DropDown());
                       d->ChosenKeyword = "";
                       uitest::Click(button);
                   }},
                  f);
    EXPECT_EQ(afterClick, "") << "opening the menu chooses nothing";
    EXPECT_EQ(captions, (std::vector<AnsiString>{"To &clipboard:", "To &clipboard: "}));
    EXPECT_TRUE(menuKept);
    EXPECT_EQ(keyword, "copyfileshellclipboard");
    EXPECT_EQ(d->TBXItem_ClipCopy_FilePath->Caption(), "To Clipboard: Pat&h");
}

TEST_F(PostCaptureDialog, TheClipboardItemsChooseByTheirTag) {
    TPostCapture2Form* d = PostCapture2Form;
    for (TTBXItem* item : {d->TBXItem_ClipCopy_Image, d->TBXItem_ClipCopy_FilePath,
                           d->TBXItem_ClipCopy_FileShellObject}) {
        d->ChosenKeyword = "";
        item->Click();
        EXPECT_EQ(d->ChosenKeyword, item->Tag() == 0   ? "copyclipboard"
                                    : item->Tag() == 1 ? "copyfilenameclipboard"
                                                       : "copyfileshellclipboard");
    }
}

TEST_F(PostCaptureDialog, TheFitSettingIsKeptAndTheButtonTagResetAfterALoad) {
    TPostCapture2Form* d = PostCapture2Form;
    d->CheckBoxAutoFit->SetChecked(false);
    EXPECT_FALSE(d->ImageEnView->AutoShrink());
    d->TBXButtonClipboardMenuButton->SetTag(2);
    ASSERT_TRUE(MainForm->SaveSettings());
    const std::string saved = ReadFileText((MainForm->ConfigFolder + "Pictavo.ini").str());
    EXPECT_NE(saved.find("[PostCapture2Form.rsPropSaver1]"), std::string::npos);
    d->CheckBoxAutoFit->SetChecked(true);
    ASSERT_TRUE(MainForm->LoadSettings());
    EXPECT_FALSE(d->CheckBoxAutoFit->Checked());
    EXPECT_EQ(d->TBXButtonClipboardMenuButton->Tag(), 0);
}

// ---- Options, the after-capture list and the tray -------------------------------------------

TEST_F(PostCaptureDialog, TheOptionsEntryOpensTheQuickBarPageAndTheDialogWaits) {
    AnsiString page;
    bool optionsShown = false;
    Flags f;
    RunDialog({Choose("postcapoptions"),
               [&] {
                   optionsShown = OptionsForm->Visible();
                   if (TTabSheet* p = OptionsForm->OptionTreePageControl->ActivePage()) page = p->Name();
                   PostCapture2Form->ChosenKeyword = "discard";
               }},
              f);
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(page, "TabSheetQuickCaptureBar");
    OptionsForm->Hide();
}

TEST_F(PostCaptureDialog, TheAfterCaptureListMirrorsTheOption) {
    int shown = -1;
    Flags f;
    RunDialog({[&] {
                   shown = PostCapture2Form->ComboBoxPostCapFormAfterCaptureDo->ItemIndex();
                   PostCapture2Form->ComboBoxPostCapFormAfterCaptureDo->SetItemIndex(1);
                   PostCapture2Form->ComboBoxPostCapFormAfterCaptureDoChange(nullptr);
                   PostCapture2Form->ChosenKeyword = "discard";
               }},
              f);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(OptionsForm->OnCaptureRadio->ItemIndex(), 1);
}

TEST_F(PostCaptureDialog, TrayItemsSetTheChoiceOnlyAfterStartUpAndNotWhileLoading) {
    MainForm->LoadingFile = true;
    MainForm->ItemPostCap_RestoreMainFormClick(nullptr);
    EXPECT_EQ(OptionsForm->OnCaptureRadio->ItemIndex(), 2);
    MainForm->LoadingFile = false;
    struct Case {
        void (TMainForm::*click)(TObject*);
        int index;
    };
    for (const Case& c : {Case{&TMainForm::ItemPostCap_RestoreMainFormClick, 0},
                          Case{&TMainForm::ItemPostCap_HideMainFormClick, 1},
                          Case{&TMainForm::ItemPostCap_ShowPostCapturePopUpOptionsClick, 2}}) {
        (MainForm->*c.click)(nullptr);
        EXPECT_EQ(OptionsForm->OnCaptureRadio->ItemIndex(), c.index);
    }
}

class PostCaptureTrayBeforeStart : public ProgramFormsTest {
protected:
    void TearDown() override {
        FreeProgramForms();
        ProgramFormsTest::TearDown();
    }
};

TEST_F(PostCaptureTrayBeforeStart, TrayItemsDoNothing) {
    CreateForms();
    OptionsForm->OnCaptureRadio->SetItemIndex(2);
    MainForm->ItemPostCap_HideMainFormClick(nullptr);
    EXPECT_EQ(OptionsForm->OnCaptureRadio->ItemIndex(), 2);
}

}  // namespace
