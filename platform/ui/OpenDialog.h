#pragma once
// The file-open dialog. Filter pairs descriptions and masks ("Text files|*.txt|All|*.*",
// several masks joined by ";"); FilterIndex counts from 1. A chosen name without an
// extension gets the chosen filter's extension, else DefaultExt (when DefaultExt is set).
// The mask ExecutableFilesMask lists the files that may be run (programs carry no
// extension here): "Executables|" + ExecutableFilesMask + "|All Files (*.*)|*.*".

#include "platform/core/Strings.h"
#include "platform/ui/CommonDialog.h"

#include <memory>
#include <vector>

class TWinControl;

enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
    ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
    ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
    ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
PICTAVO_ENUM_INFO(TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
                  "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",
                  "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate",
                  "ofNoNetworkButton", "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks",
                  "ofEnableIncludeNotify", "ofEnableSizing", "ofDontAddToRecent", "ofForceShowHidden")
using TOpenOptions = Set<TOpenOption, ofReadOnly, ofForceShowHidden>;
PICTAVO_SET_INFO(TOpenOptions)

// One entry of a Filter.
struct TFileFilter {
    AnsiString Description;
    std::vector<AnsiString> Masks;  // "*.txt"; "*.*" means every file
};
// Splits a filter text into its entries; a description without a mask is dropped.
std::vector<TFileFilter> ParseFileFilter(const AnsiString& filter);

// The mask of files with an execute bit, whatever their name.
inline constexpr const char* ExecutableFilesMask = "<executable>";
// Whether the dialog lists path under filter: folders always; files when their name
// matches a mask (letter case ignored) or, for ExecutableFilesMask, when the file has an
// execute bit.
bool FileMatchesFilter(const TFileFilter& filter, const AnsiString& path);

class TOpenDialog : public TCommonDialog {
    PICTAVO_CLASS(TOpenDialog)
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    AnsiString DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const AnsiString& v);  // a leading "." is dropped
    AnsiString FileName() const { return fileName_; }
    void SetFileName(const AnsiString& v) { fileName_ = v; }
    // Every chosen file (one unless ofAllowMultiSelect).
    TStrings* Files() const { return files_.get(); }
    AnsiString Filter() const { return filter_; }
    void SetFilter(const AnsiString& v) { filter_ = v; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int v) { filterIndex_ = v; }
    AnsiString InitialDir() const { return initialDir_; }
    void SetInitialDir(const AnsiString& v) { initialDir_ = v; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions v) { options_ = v; }
    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& v) { title_ = v; }

    // Files is emptied first; the handler sets FileName (or Files when several were chosen).
    bool Execute() override;

    // The extension a name typed without one gets under filter index (from 1): the filter's
    // own when it names one ("*.bmp"), else DefaultExt; empty when DefaultExt is empty.
    AnsiString ExtensionForFilter(int index) const;

    // For the dialog handler: the save form of the dialog asks before replacing a file.
    virtual bool IsSaveDialog() const { return false; }

    // For the dialog handler. A derived dialog that adds controls of its own gets the layer's
    // file dialog (never the desktop's) with an area right of the file list and one below
    // it, each holding the control given here for the run (null: no such area). The side
    // control keeps its width and the lower one its height; the other extent follows the
    // dialog.
    virtual TWinControl* SideArea() const { return nullptr; }
    virtual TWinControl* CustomArea() const { return nullptr; }
    // While that dialog runs: the file the user points at (empty for none or a folder), the
    // filter chosen (from 1) and the name typed.
    virtual void DialogFileChanged(const AnsiString& path) { (void)path; }
    virtual void DialogFilterChanged(int index) { (void)index; }
    virtual void DialogNameTyped(const AnsiString& name) { (void)name; }

protected:
    void Accepted() override;

private:
    AnsiString defaultExt_;
    AnsiString fileName_;
    std::unique_ptr<TStringList> files_;
    AnsiString filter_;
    int filterIndex_ = 1;
    AnsiString initialDir_;
    TOpenOptions options_ = TOpenOptions{ofHideReadOnly, ofEnableSizing};
    AnsiString title_;
};
