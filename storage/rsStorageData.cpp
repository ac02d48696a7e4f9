#include "storage/rsStorageData.h"

#include "storage/rsLZRW.h"
#include "storage/rsStorage.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/Streams.h"
#include "platform/system/SpecialFolders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

PICTAVO_BEGIN_PROPS(TrsStorageData, TComponent)
    PICTAVO_EVENT(OnBeforeLoad)
    PICTAVO_EVENT(OnAfterLoad)
    PICTAVO_EVENT(OnBeforeSave)
    PICTAVO_EVENT(OnAfterSave)
    PICTAVO_EVENT(OnProgress)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TrsStreamData, TrsStorageData)
    PICTAVO_PROP(FileName)
    PICTAVO_PROP_DEFAULT(FileDir, fdApplication)
    PICTAVO_PROP(Options)
    PICTAVO_PROP(InternalFileName)
    PICTAVO_PROP_DEFAULT(InternalFileLoad, iflNone)
    PICTAVO_EVENT(OnLoadFromStream)
    PICTAVO_EVENT(OnSaveToStream)
PICTAVO_END_PROPS

namespace {

void Fire(TrsStorageData* d, const TNotifyEvent& e) {
    if (e && CanFire(d)) e(d);
}

bool PathExists(const AnsiString& path) {
    struct stat st;
    return !path.IsEmpty() && ::stat(path.c_str(), &st) == 0;
}

// The user's configuration folder ($XDG_CONFIG_HOME, else ~/.config); "" when neither is known.
AnsiString UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return JoinPath(home, ".config");
    return AnsiString();
}

// An existing path that is no regular file (a folder, a device) cannot be read as one.
void ReadWholeFile(const AnsiString& name, TMemoryStream* into) {
    struct stat st;
    if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw EFOpenError("Cannot open file \"" + name + "\". Not a regular file");
    into->LoadFromFile(name);
}

}  // namespace

AnsiString rsApplicationExeName() { return GetProgramPath(); }

// ---- TrsStorageData ---------------------------------------------------------------------------

TrsStorageData::TrsStorageData(TComponent* AOwner) : TComponent(AOwner) {}

TrsStorageData::~TrsStorageData() {
    // Unlink quietly: the stores must not call into a backend that is half gone.
    const std::vector<TrsStorage*> stores = stores_;
    stores_.clear();
    current_ = -1;
    for (TrsStorage* s : stores) {
        if (s->data_ == this) s->data_ = nullptr;
        RemoveFreeNotification(s);
    }
}

void TrsStorageData::SetStorage(TrsStorage* Storage) {
    if (!Storage) {
        current_ = -1;
        return;
    }
    for (size_t i = 0; i < stores_.size(); ++i) {
        if (stores_[i] == Storage) {
            current_ = int(i);
            return;
        }
    }
    stores_.push_back(Storage);
    FreeNotification(Storage);
    current_ = int(stores_.size()) - 1;
}

TrsStorage* TrsStorageData::GetStorage() const {
    return current_ >= 0 && current_ < int(stores_.size()) ? stores_[size_t(current_)] : nullptr;
}

void TrsStorageData::RemoveStore(TrsStorage* Storage) {
    for (size_t i = 0; i < stores_.size(); ++i) {
        if (stores_[i] != Storage) continue;
        stores_.erase(stores_.begin() + long(i));
        if (current_ == int(i)) current_ = -1;
        else if (current_ > int(i)) --current_;
        RemoveFreeNotification(Storage);
        return;
    }
}

void TrsStorageData::UnlinkStorage(TrsStorage* Storage) {
    if (!Storage) return;
    if (Storage->StorageData() == this) {
        if (Storage->IsDestroying() && Storage->Active()) Storage->Close();
        Storage->SetStorageData(nullptr);
    }
    RemoveStore(Storage);
}

void TrsStorageData::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove)
        if (auto* s = dynamic_cast<TrsStorage*>(AComponent)) RemoveStore(s);
}

void TrsStorageData::Load() {
    Fire(this, OnBeforeLoad);
    TrsStorage* store = GetStorage();
    if (!store) return;
    total_ = done_ = 0;
    lastPercent_ = -1;
    try {
        InternalLoad();
    } catch (...) {
        store->SelectSection(-1, AnsiString());
        Fire(this, OnAfterLoad);
        throw;
    }
    store->SelectSection(-1, AnsiString());
    Fire(this, OnAfterLoad);
}

void TrsStorageData::Save() {
    Fire(this, OnBeforeSave);
    TrsStorage* store = GetStorage();
    if (!store) return;
    const AnsiString root = store->RootSection();
    store->SelectSection(-1, AnsiString());
    total_ = done_ = 0;
    lastPercent_ = -1;
    try {
        InternalSave();
    } catch (...) {
        store->SetRootSection(root);
        Fire(this, OnAfterSave);
        throw;
    }
    store->SetRootSection(root);
    Fire(this, OnAfterSave);
}

void TrsStorageData::StepProgress(int Count) {
    done_ += Count;
    DoProgress();
}

void TrsStorageData::DoProgress() {
    if (!OnProgress || total_ <= 0) return;
    const int percent = int(int64_t(done_) * 100 / total_);
    if (percent > lastPercent_) {
        lastPercent_ = percent;
        if (CanFire(this)) OnProgress(this, percent);
    }
}

// ---- TrsStreamData ----------------------------------------------------------------------------

TrsStreamData::TrsStreamData(TComponent* AOwner)
    : TrsStorageData(AOwner), internalFile_(new TMemoryStream()), fileData_(new TMemoryStream()) {}

TrsStreamData::~TrsStreamData() {
    delete internalFile_;
    delete fileData_;
}

AnsiString TrsStreamData::GetFileName() const {
    const AnsiString name = NormalizeDelimiters(fileName_);
    const AnsiString exe = rsApplicationExeName();
    AnsiString folder;
    switch (fileDir_) {
    case fdCustom: folder = ExtractFilePath(name); break;
    case fdApplication: folder = ExtractFilePath(exe); break;
    case fdWindows: break;
    case fdUserProfile: folder = UserConfigFolder(); break;
    }
    folder = IncludeTrailingSlash(folder);
    if (fileDir_ != fdCustom && !name.IsEmpty() && !IsAbsolutePath(name))
        folder = IncludeTrailingSlash(folder + ExtractFilePath(name));
    AnsiString file = options_.Contains(doAutoName) ? ExtractFileName(exe) : ExtractFileName(name);
    while (!file.IsEmpty() && IsPathDelimiter(file[1])) file.Delete(1, 1);
    AnsiString ext = ExtractFileExt(name);
    if (ext.IsEmpty()) ext = defaultExt_;
    return ChangeFileExt(folder + file, ext);
}

void TrsStreamData::SetInternalFileName(const AnsiString& Value) {
    const bool designing = ComponentState().Contains(csDesigning);
    if (PathExists(Value)) {
        internalFile_->LoadFromFile(Value);
        internalFileName_ = Value;
        if (designing && internalFileLoad_ == iflNone) internalFileLoad_ = iflNoRealFile;
    } else {
        internalFile_->Clear();
        internalFileName_ = AnsiString();
        if (designing) internalFileLoad_ = iflNone;
    }
}

void TrsStreamData::WriteInternalFile(TStream* Stream) const {
    TMemoryStream packed;
    internalFile_->SetPosition(0);
    rsLZRWStreamCompression(internalFile_, &packed);
    const uint32_t n = uint32_t(packed.Size());
    const uint8_t head[6] = {1, 1, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    Stream->WriteBuffer(head, 6);
    if (n > 0) Stream->WriteBuffer(packed.Memory(), int32_t(n));
}

void TrsStreamData::ReadInternalFile(TStream* Stream) {
    uint8_t head[6];
    Stream->ReadBuffer(head, 6);
    if (head[0] != 1 || head[1] != 1) throw EReadError("Invalid internal file data");
    const uint32_t n = uint32_t(head[2]) | uint32_t(head[3]) << 8 | uint32_t(head[4]) << 16 | uint32_t(head[5]) << 24;
    if (int64_t(n) > Stream->Size() - Stream->Position()) throw EReadError("Stream read error");
    TMemoryStream packed;
    packed.SetSize(n);
    if (n > 0) Stream->ReadBuffer(packed.Memory(), int32_t(n));
    packed.SetPosition(0);
    TMemoryStream image;
    rsLZRWStreamDecompression(&packed, &image);
    internalFile_->Clear();
    image.SetPosition(0);
    internalFile_->LoadFromStream(&image);
}

void TrsStreamData::LoadFromStream(TStream* Stream) { target_ = Stream; }

void TrsStreamData::SaveToStream(TStream* Stream) {
    target_ = Stream;
    BufferClear();
}

void TrsStreamData::InternalLoad() {
    fileData_->Clear();
    bool standard = !OnLoadFromStream;
    if (OnLoadFromStream) OnLoadFromStream(this, fileData_, standard);
    TStream* source = fileData_;
    if (standard) {
        const AnsiString name = GetFileName();
        const bool exists = PathExists(name);
        if (internalFileLoad_ == iflAlways || (internalFileLoad_ == iflNoRealFile && !exists)) source = internalFile_;
        else if (exists) ReadWholeFile(name, fileData_);
    }
    source->SetPosition(0);
    if (source->Size() > 0) LoadFromStream(source);
    if (standard && source == fileData_) fileData_->Clear();
}

void TrsStreamData::InternalSave() {
    fileData_->Clear();
    SaveToStream(fileData_);
    BufferFlush();
    fileData_->SetPosition(0);
    bool standard = !OnSaveToStream;
    if (OnSaveToStream) OnSaveToStream(this, fileData_, standard);
    if (!standard) return;
    const AnsiString name = GetFileName();
    if (options_.Contains(doAutoCreateDir)) CheckCreateDirs(ExtractFilePath(name));
    if (sideCopy_) {
        const std::string bytes(static_cast<const char*>(fileData_->Memory()), size_t(fileData_->Size()));
        fileData_->Clear();
        if (!SafeReplaceFileWith(name.str(), bytes, ReplaceRules{false, sideCopyMode_}))
            throw EFCreateError("Cannot create file \"" + name + "\". " + std::strerror(errno));
        return;
    }
    TFileStream file(name, fmCreate);
    if (fileData_->Size() > 0) file.WriteBuffer(fileData_->Memory(), int32_t(fileData_->Size()));
    fileData_->Clear();
}

void TrsStreamData::CheckCreateDirs(const AnsiString& Folder) {
    const std::string& path = Folder.str();
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsPathDelimiter(path[i])) continue;
        const std::string prefix = path.substr(0, i);
        if (prefix.empty() || prefix.back() == ':') continue;
        ::mkdir(prefix.c_str(), 0777);  // an existing folder or a failure is left to the write
    }
}

// ---- write buffer -----------------------------------------------------------------------------

void TrsStreamData::WriteStraight(const void* Buffer, int Count) {
    if (target_ && Count > 0) target_->WriteBuffer(Buffer, Count);
}

void TrsStreamData::BufferWrite(const void* Buffer, int Count) {
    if (Count <= 0) return;
    if (Count + bufferPos_ > kBufferSize - 1) BufferFlush();
    if (Count >= kBufferSize) {
        WriteStraight(Buffer, Count);
        return;
    }
    std::memcpy(buffer_ + bufferPos_ - 1, Buffer, size_t(Count));
    bufferPos_ += Count;
}

void TrsStreamData::BufferWriteEOL() {
    if (bufferPos_ > kBufferSize - 5) BufferFlush();
    buffer_[bufferPos_ - 1] = '\r';
    buffer_[bufferPos_] = '\n';
    bufferPos_ += 2;
}

void TrsStreamData::BufferFlush() {
    if (bufferPos_ > 1) WriteStraight(buffer_, bufferPos_ - 1);
    bufferPos_ = 1;
}
