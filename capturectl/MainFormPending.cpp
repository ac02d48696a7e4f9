// Members of capture control, not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/core/StrUtils.h"

void TMainForm::StopVideoPlayback() { pending::Record("TMainForm::StopVideoPlayback"); }

void TMainForm::UpdateVideoControlsVisibility() { pending::Record("TMainForm::UpdateVideoControlsVisibility"); }

// By the extension until the video view is built; a test may answer otherwise.
bool TMainForm::IsVideoFileName(const AnsiString& name) {
    pending::Record("TMainForm::IsVideoFileName", name);
    const AnsiString ext = ExtractFileExt(name).LowerCase();
    bool video = false;
    for (const char* e : {".mpg", ".avi", ".mpeg", ".wmv", ".asf", ".mkv", ".flv", ".webm", ".dv", ".mp4", ".mov"})
        video = video || ext == e;
    return pending::Answer("TMainForm::IsVideoFileName", video);
}

bool TMainForm::IsGifFileName(const AnsiString& name) {
    pending::Record("TMainForm::IsGifFileName", name);
    return pending::Answer("TMainForm::IsGifFileName", ExtractFileExt(name).LowerCase() == ".gif");
}

// Nothing is shown; the caller takes the document as a video.
bool TMainForm::OpenVideoOrAnimation(bool alreadyLoaded) {
    pending::Record("TMainForm::OpenVideoOrAnimation", alreadyLoaded);
    return true;
}

// The extension unchanged, unless a test answered with another.
AnsiString PendingAdjustedSaveExtension;

AnsiString TMainForm::AdjustSaveExtension(const AnsiString& extension) {
    pending::Record("TMainForm::AdjustSaveExtension", extension);
    return PendingAdjustedSaveExtension.IsEmpty() ? extension : PendingAdjustedSaveExtension;
}
