#pragma once
// A dialog that chooses one folder. Path is the folder it opens on and, once Execute has
// answered true, the folder chosen (without a trailing "/", the root excepted).

#include "platform/ui/CommonDialog.h"

class TFolderDialog : public TCommonDialog {
    PICTAVO_CLASS(TFolderDialog)
public:
    explicit TFolderDialog(TComponent* AOwner);

    AnsiString Path() const { return path_; }
    void SetPath(const AnsiString& v) { path_ = v; }
    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& v) { title_ = v; }

private:
    AnsiString path_;
    AnsiString title_;
};
