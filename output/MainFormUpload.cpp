// The upload command and the outside uploader programs.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "files/SaveCallers.h"
#include "output/UploadRules.h"
#include "output/UploaderForm.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"

#include <sys/stat.h>

namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

AnsiString TMainForm::FindShareXUploader(AnsiString& arguments) {
    std::string folder = ProgramFolder.str();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const upload::TUploaderTool tool = upload::FindShareXUploaderIn(folder, IsFile);
    arguments = tool.Arguments;
    return tool.Path;
}

AnsiString TMainForm::GetCustomUploaderTool(AnsiString& arguments) {
    const upload::TUploaderTool tool = upload::CustomUploaderTool(OptionsForm->EditCustomUploader->Text().str());
    arguments = tool.Arguments;
    return tool.Path;
}

AnsiString TMainForm::GetUploaderTool(AnsiString& arguments) {
    if (!OptionsForm->EditCustomUploader->Text().IsEmpty()) return GetCustomUploaderTool(arguments);
    return FindShareXUploader(arguments);
}

bool TMainForm::ConfirmUploadPrivacy() {
    return ConfirmDontAskAgain(
        "WARNING",
        "Unless you have explicitly configured PV to use a 3rd party image hosting service, any files\r\n that you "
        "upload to a hosting service may be exposed to the public and not be removeable.\r\n\r\n  Are you sure you "
        "want to continue?\r\n",
        OptionsForm->CheckBoxDontWarnOnUpload);
}

bool TMainForm::UploadFile(const AnsiString& file, const AnsiString& caption) {
    if (file.IsEmpty()) {
        ShowMessageGuarded("No file selected for upload -- aborting.");
        return false;
    }
    RefreshDirtyStateBeforeSave(true);
    if (!ConditionallySaveCurrentFile(savecallers::HandOn)) return false;

    AnsiString reason;
    const int choice = OptionsForm->RadioGroupImageUploader->ItemIndex();
    if (choice == 1 || choice == 2) {
        AnsiString arguments;
        const AnsiString path = choice == 1 ? FindShareXUploader(arguments) : GetCustomUploaderTool(arguments);
        if (path.IsEmpty())
            reason = choice == 1 ? "The ShareX Uploader tool could not be found.  Please install the ShareX tool or "
                                   "change to use a different upload method."
                                 : "You have selected to use a custom uploader tool, but it could not be found.  "
                                   "Please adjust your uploader options.";
        else if (!IsFile(path.str()))
            reason = "The specified uploader tool at '" + path + "' could not be found.  Please modify your uploader "
                     "options.";
        else if (ConfirmUploadPrivacy())
            LaunchFileBrowser(path, file, arguments);
    } else if (ConfirmUploadPrivacy()) {
        UploaderForm->QueueFile(file);
    }
    if (reason.IsEmpty()) return true;
    Beep();
    ShowMessageGuarded(caption + " ERROR: " + reason);
    ShowUploadingOptions();
    return false;
}
