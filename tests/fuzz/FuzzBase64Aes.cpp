// Base64 texts and sealed secrets as they come from settings files: decoded,
// and opened with the program's key.
#include "engine/Aes.h"
#include "engine/Base64Coding.h"
#include "engine/UserSecret.h"
#include "tests/fuzz/FuzzHome.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CByteArray bytes;
    CBase64Coding().Decode(text, bytes);
    CByteArray raw(data, data + size);
    CBase64Coding().Decode(raw, bytes);
    int length = 0;
    Aes::Base64Decode(text, &length);
    CUserSecret::Unprotect(CUserSecret::kMarker + text);

    // Any bytes as cipher text under a fixed key.
    static const unsigned char kKey[32] = {1, 2, 3};
    static const unsigned char kIv[16] = {4, 5, 6};
    Aes aes;
    if (aes.SetKeyWithIv(kKey, 32, kIv, 16)) {
        std::string plain(size + Aes::kBlockSize, '\0');
        unsigned plainSize = unsigned(plain.size());
        aes.Decrypt(data, unsigned(size), reinterpret_cast<unsigned char*>(plain.data()), plainSize);
        std::string buffer(text);
        unsigned out = 0;
        aes.Decrypt(reinterpret_cast<unsigned char*>(buffer.data()), unsigned(buffer.size()), unsigned(buffer.size()),
                    out);
    }
    return 0;
}
