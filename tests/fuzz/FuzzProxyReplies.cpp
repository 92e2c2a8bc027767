// The proxies' answers to the tunnel handshakes: the first byte picks the
// proxy type, the rest arrives in pieces whose sizes come from the input.
#include "engine/ProxyHandshake.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int type = 1 + data[0] % 4;
    size_t piece = 1 + data[1] % 32;
    data += 2;
    size -= 2;
    CProxyHandshake handshake;
    std::string out;
    if (handshake.Start(type, "quote.example", 443, "user", "secret", out) != CProxyHandshake::eWaiting)
        return 0;
    while (size > 0 && handshake.State() == CProxyHandshake::eWaiting) {
        const size_t n = piece < size ? piece : size;
        out.clear();
        handshake.OnData(reinterpret_cast<const char*>(data), n, out);
        data += n;
        size -= n;
        piece = 1 + (piece * 7) % 61;
    }
    if (handshake.Error().find("secret") != std::string::npos)
        __builtin_trap(); // a credential in a diagnostic
    return 0;
}
