// The SendTo menu of the main window: the e-mail targets of the options, "Send via email
// to..", the options' e-mail page, the uploader, and the desktop entries of the SendTo
// folder ($XDG_DATA_HOME/Pictavo/SendTo), each started with the open image.
#include "app/MainForm.h"

#include "app/CommandMap.h"
#include "app/OptionsForm.h"
#include "platform/core/StrUtils.h"
#include "platform/system/DesktopExec.h"
#include "platform/system/Process.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/TBSeparatorItem.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "util/HxConfigManager.h"
#include "util/Hxutils_shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kTargetTag = 1;
constexpr int kFixedTag = -1;
// A desktop entry is a few lines; anything longer is not one.
constexpr off_t kEntryLimit = 1 << 20;

// "&" shows as it is, not as an underline.
AnsiString MenuCaptionOf(const AnsiString& text) { return StringReplace(text, "&", "&&", {rfReplaceAll}); }

// The submenu holds its entries and frees them; none is an owned component of another, since
// each owned component hears of every other's removal: 10,000 targets took seconds to rebuild.
TTBXItem* AddItem(TMainForm* f, TMenuItem* parent, const AnsiString& caption, int tag, const char* picture,
                  const char* handler) {
    auto* item = CreateComponent<TTBXItem>(nullptr);
    item->SetCaption(caption);
    item->SetTag(tag);
    item->SetImageIndex(f->CommandImageIndex(picture));
    item->OnClick = CommandClickHandler(f, handler);
    parent->Add(item);
    return item;
}

void AddSeparator(TMenuItem* parent) { parent->Add(CreateComponent<TTBSeparatorItem>(nullptr)); }

// Only a regular file is an entry: a pipe or a device of that name would block the menu.
bool ReadEntry(const AnsiString& path, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kEntryLimit;
    if (ok) {
        text.resize(size_t(st.st_size));
        size_t got = 0;
        while (ok && got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        text.resize(got);
    }
    ::close(fd);
    return ok;
}

}  // namespace

AnsiString TMainForm::SendToFolder() { return GetDataHome() + "/Pictavo/SendTo"; }

void TMainForm::BuildSendToMenu() {
    TTBXSubmenuItem* menu = TBSubmenuItemSendTo;
    if (!menu || !OptionsForm) return;
    menu->Clear();
    TStrings* lines = OptionsForm->MemoSendTo->Lines();
    for (int i = 0; i < lines->Count(); ++i) {
        const AnsiString line = lines->Strings(i);
        const AnsiString caption = GetEmailTargetCaption(line);
        if (caption.IsEmpty()) continue;
        AddItem(this, menu, MenuCaptionOf(caption), kTargetTag, "TBItem_ASendToItemClick", "TBItem_ASendToItemClick")
            ->SetHint(line);
    }
    AddSeparator(menu);
    AddItem(this, menu, "Send via email to..", kFixedTag, "TBItem_SendToCustomClick", "TBItem_SendToCustomClick");
    AddItem(this, menu, "&Configure SendTo list..", kFixedTag, "TBItem_SendToConfigClick", "TBItem_SendToConfigClick");
    AddSeparator(menu);
    AddItem(this, menu, "&Upload image file with Uploader tool", kFixedTag, "PostCapZuploadClick",
            "PostCapZuploadClick");
    AddSeparator(menu);
    AddShortcutMenuItems(menu, SendToFolder());
}

void TMainForm::AddShortcutMenuItems(TTBCustomItem* parent, const AnsiString& folder) {
    if (!parent || !FileListCollector) return;
    HxConfigManager<ConfigEntry>& collector = *FileListCollector;
    collector.SetSearchFolders(folder.str());
    collector.SetFileFilter("*.desktop", false, true);
    collector.SetCategoryName("");
    collector.ClearEntries();
    collector.Scan(true);
    const std::string shortfall = collector.ShortfallText("shortcuts");
    if (!shortfall.empty()) SetStatusText(shortfall.c_str(), 0);
    std::string root = folder.str();
    if (!root.empty() && root.back() != '/') root += '/';
    const std::string locale = desktopexec::MessagesLocale();
    for (int i = 0; i < collector.GetEntryCount(); ++i) {
        const std::string path = collector.GetEntry(i)->GetFullPath();
        // The path below the folder without ".desktop": a name with dots keeps them. The entry's
        // own Name stands for the file's name, as desktops show entries.
        std::string label = path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
        constexpr size_t kExtension = sizeof(".desktop") - 1;
        if (label.size() > kExtension) label.resize(label.size() - kExtension);
        std::string text;
        if (ReadEntry(AnsiString(path), text)) {
            std::string name = desktopexec::EntryName(text, locale);
            for (char& c : name)
                if (c == '\n' || c == '\r' || c == '\t') c = ' ';
            if (!name.empty()) label = label.substr(0, label.rfind('/') + 1) + name;
        }
        AddItem(this, parent, MenuCaptionOf(AnsiString(label)), kFixedTag, "TBItemSendToItemShortcutLaunch",
                "TBItemSendToItemShortcutLaunch")
            ->SetHint(AnsiString(path));
    }
    // Said where the shortcuts are looked for too: the status bar's word is gone by then.
    if (!shortfall.empty()) {
        TTBXItem* note = AddItem(this, parent, AnsiString("Not every shortcut is listed: " + collector.ShortfallBrief()), kFixedTag, "", "");
        note->SetEnabled(false);
        note->SetHint(AnsiString(shortfall));
    }
}

void TMainForm::TBItem_ASendToItemClick(TObject* Sender) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) SendEmail(item->Hint());
}

void TMainForm::TBItem_SendToCustomClick(TObject*) {
    const int method = OptionsForm->RadioGroupEmailMethod->ItemIndex();
    if (method == 0) {
        const char* problem = nullptr;
        if (OptionsForm->acEditSmtpHost->Text().IsEmpty())
            problem = "ERROR: You need to set the smtp server for email on the SendTo tab of options.";
        else if (OptionsForm->acEditSmtpFromEmail->Text().IsEmpty())
            problem = "ERROR: Can't send mail since from email field is blank";
        if (problem) {
            ShowMessageGuarded(problem);
            ShowSendToOptions();
            return;
        }
    }
    AnsiString target;
    if (method == 1 && OptionsForm->CheckBoxDontShowMapiDialog->Checked())
        target = "toname= | toemail= | message= |";
    else
        target = OptionsForm->PromptForEmailSendTo();
    if (!target.IsEmpty()) SendEmail(target);
}

void TMainForm::TBItem_SendToConfigClick(TObject*) { ShowSendToOptions(); }

// The entry's command with the open image, in the image's folder, without a shell; not saved
// first, and what the program does is not observed. An entry without a command that parses,
// or no open image file, starts nothing and beeps; a program that cannot be started is said.
void TMainForm::TBItemSendToItemShortcutLaunch(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    std::string text;
    std::vector<AnsiString> args;
    if (!item || CurrentFile.IsEmpty() || !ReadEntry(item->Hint(), text) ||
        !desktopexec::CommandForFile(text, CurrentFile.str(), args)) {
        Beep();
        return;
    }
    const AnsiString program = args.front();
    args.erase(args.begin());
    const int error = GetShellLauncher()->StartProgram(program, args, ExtractFileDir(CurrentFile));
    if (error != 0)
        ShowMessageGuarded("The SendTo entry \"" + StripHotkey(item->Caption()) + "\" could not start \"" + program +
                           "\": " + SystemErrorText(error) + ".");
}
