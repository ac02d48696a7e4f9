#pragma once
// Backends of a settings store. TrsStorageData links stores and runs the load and save
// frame with events and progress; TrsStreamData resolves the file from a folder mode and a
// name, reads the whole file into memory for its format's LoadFromStream, and writes what
// its SaveToStream produced, through a 4 KB write buffer.

#include "platform/core/Component.h"
#include "platform/core/Sets.h"
#include "platform/core/StrUtils.h"

#include <cstdint>
#include <vector>

class TStream;
class TMemoryStream;
class TrsStorage;

using TrsStorageDataProgressEvent = TClosure<void(TObject* Sender, int Percent)>;

class TrsStorageData : public TComponent {
    PICTAVO_CLASS(TrsStorageData)
public:
    explicit TrsStorageData(TComponent* AOwner);
    ~TrsStorageData() override;

    // Adds the store when it is not linked yet and makes it current; null: none current.
    void SetStorage(TrsStorage* Storage);
    TrsStorage* GetStorage() const;
    // Tells the store to drop this backend (a store being destroyed closes itself first).
    void UnlinkStorage(TrsStorage* Storage);
    int StorageCount() const { return int(stores_.size()); }
    TrsStorage* Storages(int Index) const { return stores_[size_t(Index)]; }

    // The current store is read from (written to) the backend; its current section is the
    // top level afterwards (its root section again after saving), also after an error.
    void Load();
    void Save();

    TNotifyEvent OnBeforeLoad;
    TNotifyEvent OnAfterLoad;
    TNotifyEvent OnBeforeSave;
    TNotifyEvent OnAfterSave;
    TrsStorageDataProgressEvent OnProgress;

    // Progress in whole percent, reported when it grows.
    void SetProgressTotal(int Total) { total_ = Total; }
    void StepProgress(int Count = 1);
    virtual void DoProgress();

protected:
    virtual void InternalLoad() {}
    virtual void InternalSave() {}
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TrsStorage;
    void RemoveStore(TrsStorage* Storage);

    std::vector<TrsStorage*> stores_;
    int current_ = -1;
    int total_ = 0;
    int done_ = 0;
    int lastPercent_ = -1;
};

// fdWindows has no counterpart on Linux and names no folder.
enum TrsStreamFileDir { fdCustom, fdApplication, fdWindows, fdUserProfile };
PICTAVO_ENUM_INFO(TrsStreamFileDir, "fdCustom", "fdApplication", "fdWindows", "fdUserProfile")
enum TrsStreamDataOption { doAutoName, doAutoCreateDir };
PICTAVO_ENUM_INFO(TrsStreamDataOption, "doAutoName", "doAutoCreateDir")
using TrsStreamDataOptions = Set<TrsStreamDataOption, doAutoName, doAutoCreateDir>;
PICTAVO_SET_INFO(TrsStreamDataOptions)
enum TrsInternalFileLoad { iflNone, iflAlways, iflNoRealFile };
PICTAVO_ENUM_INFO(TrsInternalFileLoad, "iflNone", "iflAlways", "iflNoRealFile")

// Standard: false lets the handler supply (take) the text instead of the file.
using TrsStreamEvent = TClosure<void(TObject* Sender, TStream* Stream, bool& Standard)>;

class TrsStreamData : public TrsStorageData {
    PICTAVO_CLASS(TrsStreamData)
public:
    explicit TrsStreamData(TComponent* AOwner);
    ~TrsStreamData() override;

    AnsiString FileName() const { return fileName_; }
    void SetFileName(const AnsiString& Value) { fileName_ = Value; }
    TrsStreamFileDir FileDir() const { return fileDir_; }
    void SetFileDir(TrsStreamFileDir Value) { fileDir_ = Value; }
    TrsStreamDataOptions Options() const { return options_; }
    void SetOptions(TrsStreamDataOptions Value) { options_ = Value; }
    AnsiString InternalFileName() const { return internalFileName_; }
    // Keeps the file's bytes as the internal image; a missing file clears image and name.
    void SetInternalFileName(const AnsiString& Value);
    TrsInternalFileLoad InternalFileLoad() const { return internalFileLoad_; }
    void SetInternalFileLoad(TrsInternalFileLoad Value) { internalFileLoad_ = Value; }
    TrsStreamEvent OnLoadFromStream;
    TrsStreamEvent OnSaveToStream;
    // A copy kept beside another file is written as a new file renamed into place, with the
    // given permission bits (-1: the umask's): never into what stands at its name, a stale
    // copy or a link to another file. Otherwise the file is created or rewritten in place.
    bool WritesSideCopy() const { return sideCopy_; }
    void SetWritesSideCopy(bool Value, int Mode = -1) {
        sideCopy_ = Value;
        sideCopyMode_ = Mode;
    }

    // The full path: the folder of the mode (fdCustom: FileName's own folder; fdApplication:
    // the executable's; fdUserProfile: the user's configuration folder), a relative
    // FileName's sub-folder, the file name (the executable's with doAutoName), and
    // FileName's extension or else the default extension.
    AnsiString GetFileName() const;
    AnsiString DefaultExt() const { return defaultExt_; }
    TMemoryStream* InternalFile() const { return internalFile_; }
    // The internal image as stored with a form: bytes 1 and 1, a 32-bit little-endian
    // length N and N bytes of LZRW1-KH stream data.
    void WriteInternalFile(TStream* Stream) const;
    void ReadInternalFile(TStream* Stream);

    // The format: parse the text into the current store / write it. The base only takes the
    // stream as the target of the write buffer.
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream);

    // Write buffer over the target stream.
    void BufferClear() { bufferPos_ = 1; }
    void BufferWrite(const void* Buffer, int Count);
    void BufferWriteStr(const AnsiString& S) { BufferWrite(S.data(), S.Length()); }
    void BufferWriteStrA(const AnsiString& S) { BufferWriteStr(S); }
    // Size is an upper bound of the formatted text's length.
    template <class... Args>
    void BufferWriteFmt(int Size, const AnsiString& Fmt, const Args&... args) {
        if (Size + bufferPos_ > kBufferSize - 1) BufferFlush();
        const AnsiString text = Format(Fmt, args...);
        if (Size < kBufferSize) BufferWrite(text.data(), text.Length());
        else WriteStraight(text.data(), text.Length());
    }
    template <class... Args>
    void BufferWriteFmtA(int Size, const AnsiString& Fmt, const Args&... args) {
        BufferWriteFmt(Size, Fmt, args...);
    }
    void BufferWriteEOL();
    void BufferFlush();

    // Creates every missing folder of the path (failures are left to the write after it).
    static void CheckCreateDirs(const AnsiString& Folder);

protected:
    void InternalLoad() override;
    void InternalSave() override;
    AnsiString defaultExt_;

private:
    static constexpr int kBufferSize = 4096;
    void WriteStraight(const void* Buffer, int Count);

    AnsiString fileName_;
    TrsStreamFileDir fileDir_ = fdApplication;
    TrsStreamDataOptions options_{doAutoName};
    AnsiString internalFileName_;
    TrsInternalFileLoad internalFileLoad_ = iflNone;
    bool sideCopy_ = false;
    int sideCopyMode_ = -1;
    TMemoryStream* internalFile_;
    TMemoryStream* fileData_;
    TStream* target_ = nullptr;
    char buffer_[kBufferSize] = {};
    int bufferPos_ = 1;  // 1: empty
};

// The running executable's full path ("" when it cannot be found).
AnsiString rsApplicationExeName();
