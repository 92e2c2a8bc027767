/*
 * Seals short strings under a key file of the user and opens them again. The stored form is the
 * marker followed by Base64 text of the IV and the ciphertext, and the sealed text starts with a
 * block of zero bytes that proves the key on opening. Both directions get the key from LoadKey,
 * which may create it, and hold it in a KeyBuffer that wipes itself. Failure gives an empty
 * string, the same as an empty secret.
 */
#include "engine/UserSecret.h"

#include "engine/Aes.h"
#include "engine/Base64Coding.h"

#include <openssl/crypto.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const char* const CUserSecret::kMarker = "aes256:";

namespace {

constexpr int kKeySize = 32;            // AES-256
constexpr int kIvSize = Aes::kBlockSize;
constexpr mode_t kFolderMode = 0700;    // the key's folder: the user alone
constexpr mode_t kKeyMode = 0600;       // the key file: the user alone
constexpr mode_t kGroupOrOtherBits = 077;
// Zero bytes sealed ahead of every secret: padding alone lets about one value
// in 256 decrypt "successfully" under another key, so a lost or replaced key
// would hand out garbage as the password; this block makes that 2^-128.
constexpr size_t kCheckSize = Aes::kBlockSize;

// A relative XDG_DATA_HOME is ignored and HOME is used: /home/u gives the base
// /home/u/.local/share. Empty when HOME is unset or empty too.
std::string KeyFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && *data == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            return std::string();
        base = std::string(home) + "/.local/share";
    }
    return base + "/Orvel";
}

// Makes each level in turn: /a/b makes /a, then /a/b when the index reaches the end. Starting at 1
// skips the leading slash. A folder that already exists counts as made and keeps its own mode.
bool MakeFolders(const std::string& path)
{
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool ReadKey(int fd, unsigned char* key)
{
    struct stat st;
    // Asked of the open descriptor, not the path, so the file tested is the very file read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()
        || (st.st_mode & kGroupOrOtherBits) != 0 || st.st_size != kKeySize)
        return false;
    ssize_t n = read(fd, key, kKeySize);
    return n == kKeySize;
}

// Loads the user's key, making it when there is none. A key file that others
// can read, or that is not ours, is not used.
bool LoadKey(unsigned char* key)
{
    std::string folder = KeyFolder();
    if (folder.empty() || !MakeFolders(folder))
        return false;
    std::string path = folder + "/user.key";
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        bool ok = ReadKey(fd, key);
        close(fd);
        return ok;
    }
    // Only a missing file leads to a new key. A refused open or a symbolic link ends here.
    if (errno != ENOENT)
        return false;

    Aes random;
    if (!random.GenerateRandom(key, kKeySize))
        return false;
    // O_EXCL lets just one start create the file. The loser's random bytes are overwritten by what
    // ReadKey loads, and a file that does not yet hold 32 bytes is refused.
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kKeyMode);
    if (fd < 0) {
        // Another start made it first: use that one.
        fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        bool ok = ReadKey(fd, key);
        close(fd);
        return ok;
    }
    // The key must reach the disk before anything is sealed under it. A partly written file is
    // removed, since ReadKey would refuse it on every later start.
    bool ok = write(fd, key, kKeySize) == kKeySize && fsync(fd) == 0;
    close(fd);
    if (!ok)
        unlink(path.c_str());
    return ok;
}

// The destructor wipes the key on every way out, early returns included.
struct KeyBuffer {
    unsigned char bytes[kKeySize];
    ~KeyBuffer() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

} // namespace

void CUserSecret::Wipe(std::string& secret)
{
    if (!secret.empty())
        OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

std::string CUserSecret::KeyPath()
{
    std::string folder = KeyFolder();
    return folder.empty() ? folder : folder + "/user.key";
}

bool CUserSecret::IsProtected(const std::string& stored)
{
    return stored.compare(0, std::char_traits<char>::length(kMarker), kMarker) == 0;
}

std::string CUserSecret::Protect(const std::string& plain)
{
    // Tested before LoadKey, so an empty secret never creates a key file.
    if (plain.empty())
        return std::string();
    KeyBuffer key;
    if (!LoadKey(key.bytes))
        return std::string();
    Aes aes;
    unsigned char iv[kIvSize];
    unsigned cipherSize = 0;
    // A 5-byte secret becomes 16 + 5 = 21 bytes, is padded to 32, and takes 48 with the IV in
    // front.
    std::string checked(kCheckSize, '\0');
    checked += plain;
    if (!aes.GenerateRandom(iv, kIvSize) || !aes.SetKeyWithIv(key.bytes, kKeySize, iv, kIvSize)
        || !aes.MaxCipherTextSize(unsigned(checked.size()), cipherSize)) {
        CUserSecret::Wipe(checked);
        return std::string();
    }
    CByteArray sealed(kIvSize + cipherSize);
    std::copy(iv, iv + kIvSize, sealed.begin());
    bool encrypted = aes.Encrypt(reinterpret_cast<const unsigned char*>(checked.data()), unsigned(checked.size()),
                                 sealed.data() + kIvSize, cipherSize);
    CUserSecret::Wipe(checked);
    if (!encrypted)
        return std::string();
    // Room was made for the largest possible ciphertext; this cuts it to the size held after
    // Encrypt.
    sealed.resize(kIvSize + cipherSize);
    std::string text;
    CBase64Coding().EncodeStandardOneLine(sealed, text);
    return kMarker + text;
}

std::string CUserSecret::Unprotect(const std::string& stored)
{
    if (!IsProtected(stored))
        return stored;
    std::string text = stored.substr(std::char_traits<char>::length(kMarker));
    CByteArray sealed;
    // The standard decoder reports its own end marker; only the bytes matter here.
    CBase64Coding().Decode(text + "=", sealed);
    // At least one whole block must follow the IV: 48 bytes pass, 16 and 40 do not. Damaged values
    // are turned away before LoadKey could create a key for them.
    if (sealed.size() <= size_t(kIvSize) || (sealed.size() - kIvSize) % kIvSize != 0)
        return std::string();
    KeyBuffer key;
    if (!LoadKey(key.bytes))
        return std::string();
    Aes aes;
    if (!aes.SetKeyWithIv(key.bytes, kKeySize, sealed.data(), kIvSize))
        return std::string();
    std::string plain(sealed.size() - kIvSize, '\0');
    unsigned plainSize = unsigned(plain.size());
    // plainSize goes in as the room available and is then read as the decrypted length. A non-zero
    // byte among the first 16 means another key or damaged data.
    if (!aes.Decrypt(sealed.data() + kIvSize, unsigned(sealed.size() - kIvSize),
                     reinterpret_cast<unsigned char*>(plain.data()), plainSize)
        || plainSize < kCheckSize || plain.find_first_not_of('\0') < kCheckSize) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::string();
    }
    // The buffer is wiped once the secret is copied out; the returned copy is the caller's to
    // wipe.
    std::string secret = plain.substr(kCheckSize, plainSize - kCheckSize);
    OPENSSL_cleanse(plain.data(), plain.size());
    return secret;
}
