#include "platform/system/UserSecret.h"

#include "platform/core/LazyLibrary.h"
#include "platform/core/Threads.h"
#include "platform/system/SpecialFolders.h"

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace usersecret {

namespace {

constexpr char kMarker[] = "PVU1";
constexpr size_t kMarkerSize = sizeof kMarker - 1;
constexpr size_t kKeySize = crypto_secretbox_KEYBYTES;

// One load of libsodium; the library's state goes with each unload.
struct TSodium {
    TLazyLibrary lib{"libsodium", {"libsodium.so.23"}, TLazyLibrary::UnloadedWithObject};
    PICTAVO_LAZY_FUNCTION(lib, init, sodium_init);
    PICTAVO_LAZY_FUNCTION(lib, randombytes_buf, randombytes_buf);
    PICTAVO_LAZY_FUNCTION(lib, secretbox_easy, crypto_secretbox_easy);
    PICTAVO_LAZY_FUNCTION(lib, secretbox_open_easy, crypto_secretbox_open_easy);
    PICTAVO_LAZY_FUNCTION(lib, memzero, sodium_memzero);
};

// libsodium is mapped only for a batch of values: start-up opens the settings' protected
// values one by one and would otherwise carry the library for the whole run, or load it once
// per value. A batch is what runs before the main thread next drains its queue; the load it
// shares is released there, and a user on another thread keeps it until done.
std::shared_ptr<const TSodium> Sodium() {
    static std::mutex lock;
    static std::shared_ptr<const TSodium> batch;
    std::lock_guard<std::mutex> guard(lock);
    if (batch) return batch;
    std::shared_ptr<const TSodium> loaded;
    try {
        loaded = std::make_shared<const TSodium>();
    } catch (const ELibraryMissing&) {
        return nullptr;  // the callers' path for a key that cannot be had
    }
    if (loaded->init() < 0) return nullptr;
    batch = loaded;
    TThread::ForceQueue(nullptr, [] {
        std::lock_guard<std::mutex> guard(lock);
        batch.reset();
    });
    return loaded;
}

std::string DataFolder() {
    std::string home = GetDataHome().str();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home + "/Pictavo";
}

bool MakeFolders(const std::string& folder) {
    // Parents as usual; the program's own folder for this user alone.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        if (::mkdir(folder.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st{};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if ((st.st_mode & 077) != 0 && st.st_uid == ::getuid()) ::chmod(folder.c_str(), 0700);
    return true;
}

bool ReadKey(const std::string& path, unsigned char* key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    size_t got = 0;
    while (got < kKeySize) {
        const ssize_t n = ::read(fd, key + got, kKeySize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    unsigned char extra;
    const bool exact = got == kKeySize && ::read(fd, &extra, 1) == 0;
    ::close(fd);
    return exact;
}

bool CreateKey(const TSodium& sodium, const std::string& path, unsigned char* key) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    sodium.randombytes_buf(key, kKeySize);
    size_t put = 0;
    while (put < kKeySize) {
        const ssize_t n = ::write(fd, key + put, kKeySize - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += size_t(n);
    }
    const bool ok = put == kKeySize && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// The key of the current data folder, made when missing. The folder can change between
// calls (another HOME), so the key is remembered with its path.
bool GetKey(const TSodium& sodium, unsigned char* key, bool create) {
    static std::mutex lock;
    static std::string cachedPath;
    static unsigned char cached[kKeySize];
    std::lock_guard<std::mutex> guard(lock);
    const std::string path = KeyFilePath();
    if (path == cachedPath) {
        std::copy(cached, cached + kKeySize, key);
        return true;
    }
    bool ok = ReadKey(path, key);
    if (!ok && create && MakeFolders(DataFolder())) {
        ok = CreateKey(sodium, path, key);
        if (!ok && errno == EEXIST) ok = ReadKey(path, key);  // another process made it first
    }
    if (!ok) return false;
    std::copy(key, key + kKeySize, cached);
    cachedPath = path;
    return true;
}

}  // namespace

std::string KeyFilePath() { return DataFolder() + "/user-secret.key"; }

bool Protect(const std::string& plain, std::string& sealed) {
    const std::shared_ptr<const TSodium> held = Sodium();
    if (!held) return false;
    const TSodium& sodium = *held;
    unsigned char key[kKeySize];
    if (!GetKey(sodium, key, true)) return false;
    sealed.assign(kMarker, kMarkerSize);
    sealed.resize(kMarkerSize + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data() + kMarkerSize);
    sodium.randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    sodium.secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, key);
    sodium.memzero(key, sizeof key);
    return true;
}

Result Unprotect(const std::string& sealed, std::string& plain) {
    if (sealed.compare(0, kMarkerSize, kMarker) != 0) return Result::NotProtected;
    constexpr size_t overhead = kMarkerSize + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead) return Result::Failed;
    const std::shared_ptr<const TSodium> held = Sodium();
    if (!held) return Result::Failed;
    const TSodium& sodium = *held;
    unsigned char key[kKeySize];
    if (!GetKey(sodium, key, false)) return Result::Failed;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data() + kMarkerSize);
    std::string out(sealed.size() - overhead, '\0');
    const int rc = sodium.secretbox_open_easy(reinterpret_cast<unsigned char*>(out.data()),
                                              nonce + crypto_secretbox_NONCEBYTES,
                                              sealed.size() - kMarkerSize - crypto_secretbox_NONCEBYTES, nonce, key);
    sodium.memzero(key, sizeof key);
    if (rc != 0) return Result::Failed;
    plain = std::move(out);
    return Result::Ok;
}

size_t Overhead() { return kMarkerSize + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES; }

}  // namespace usersecret
