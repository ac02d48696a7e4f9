// Text objects made by Glyphsmith, an outside text-to-image program the user installs: the
// editor hands it the document stored with a tool object, waits while it runs (the editor
// stays usable), and places the picture it writes as a clip-art object. The "GLY:" mark and
// the document come back as the picture's stored comment, which becomes the object's text.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "output/TQorAppRunner.h"
#include "platform/core/SafeReplace.h"
#include "platform/system/CommandLine.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "util/Hxutils.h"
#include "vector/TImageEnVideoView.h"

#include <string>

namespace {

constexpr const char* kMark = "GLY:";
// The ID the target object wears while the tool runs, so that the end finds that very object
// (or learns that it is gone) whatever was selected, deleted or loaded meanwhile.
constexpr int kTargetMark = -0x474C59;

AnsiString InputFile(const TMainForm* f) { return f->ConfigFolder + "glytempin.rvf"; }
AnsiString OutputFile(const TMainForm* f) { return f->ConfigFolder + "glytempout.png"; }

bool IsToolObject(TImageEnVect* v, int hobj) {
    return v->GetObjKind(hobj) == iekBITMAP && v->GetObjText(hobj).str().rfind(kMark, 0) == 0;
}

// Text mode: every line feed goes out as carriage return and line feed. A file that cannot
// be created is left out; the tool starts without a document.
void WriteDocument(const AnsiString& path, const std::string& text) {
    std::string body;
    for (char c : text) {
        if (c == '\n') body += '\r';
        body += c;
    }
    // A link at the program's name is replaced, never written through.
    SafeReplaceFileWith(path.str(), body);
}

bool IsLiveObject(TImageEnVect* v, int hobj) {
    for (int i = 0; i < v->ObjectsCount(); ++i)
        if (v->GetObjFromIndex(i) == hobj) return true;
    return false;
}

// The run's target as it stands now, its own ID given back; -1 when there was none or it is
// gone.
int TakeTarget(TMainForm* f) {
    TImageEnVect* v = f->ImageEnWin;
    const int remembered = f->GlyphsmithTarget;
    f->GlyphsmithTarget = -1;
    if (remembered < 0) return -1;
    const int target = IsLiveObject(v, remembered) && v->GetObjID(remembered) == kTargetMark
                           ? remembered
                           : v->GetObjFromID(kTargetMark);
    if (target >= 0) v->SetObjID(target, f->GlyphsmithTargetId);
    return target;
}

}  // namespace

void TMainForm::RunGlyphsmith(int hobj) {
    TImageEnVect* v = ImageEnWin;
    // One run at a time: a second start would delete the running tool's files.
    if (GlyphsmithRunOwed || QorAppRunner->roIsRunning()) {
        Beep();
        return;
    }
    AnsiString tool = OptionsForm->GlyphsmithEdit->Text();
    if (tool.IsEmpty() || !HX_FileExists(tool)) {
        LocateGlyphsmithExe();
        tool = OptionsForm->GlyphsmithEdit->Text();
    }
    if (tool.IsEmpty() || !HX_FileExists(tool)) {
        ShowMessageGuarded(
            "You have to install and configure (in options) the location of the standalone Glyphsmith tool first.");
        return;
    }
    QorAppRunner->SetAppName(tool);
    const AnsiString input = InputFile(this), output = OutputFile(this);
    for (const AnsiString& file : {input, output})
        if (HX_FileExists(file)) HX_DeleteFile(file.str());

    int target = -1;
    if (hobj < 0) {
        if (v->SelObjectsCount() > 0 && v->GetObjKind(v->GetSelObjects(0)) == iekBITMAP) target = v->GetSelObjects(0);
    } else {
        v->UnSelAllObjects();
        v->AddSelObject(hobj);
        target = hobj;
    }
    if (target >= 0 && IsToolObject(v, target)) WriteDocument(input, v->GetObjText(target).str().substr(4));

    const AnsiString args = JoinCommandLineArgs({input, output});
    QorAppRunner->SetComlineArgs(args);
    SetStatusText("Launching glyphsmith: " + tool + " with " + args, 0);

    GlyphsmithTarget = target;
    if (target >= 0) {
        GlyphsmithTargetId = v->GetObjID(target);
        v->SetObjID(target, kTargetMark);
    }
    GlyphsmithRunOwed = true;
    if (!QorAppRunner->Execute(nullptr, true)) {
        // The runner recorded why; the status bar tells the user.
        GlyphsmithRunOwed = false;
        TakeTarget(this);
        SetStatusText(QorAppRunner->roErrorStrings(), 0);
        return;
    }
    QorAppRunner->WaitForExitProcessingMessages();
}

// The target gets the picture when it still exists; without one, or once it is gone, the
// picture becomes a new object.
void TMainForm::QorAppRunnerProcessExits(TObject*) {
    if (!GlyphsmithRunOwed) return;
    GlyphsmithRunOwed = false;
    TImageEnVect* v = ImageEnWin;
    const int target = TakeTarget(this);
    const AnsiString output = OutputFile(this);
    if (!HX_FileExists(output)) return;
    v->UnSelAllObjects();
    if (target >= 0) v->AddSelObject(target);
    InsertOrReplaceClipart(output);
}

void TMainForm::UnicodeTextImageItemClick(TObject*) { RunGlyphsmith(-1); }

void TMainForm::SpeedButtonUnicodeClick(TObject*) { RunGlyphsmith(-1); }

void TMainForm::ImageEnWinObjectDblClick(TObject*, int hobj) {
    if (IsToolObject(ImageEnWin, hobj)) RunGlyphsmith(hobj);
}
