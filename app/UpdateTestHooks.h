#pragma once

// Test seam of the automatic update: a test's own key pair in place of the
// release key, pauses that do not really sleep (a test runs the worker's
// waits on its own clock), and shorter transfer time-outs. Untouched, the
// update runs as built.

#include <functional>
#include <string>

class CUpdateTestHooks {
public:
    // Called instead of sleeping with the length of each pause in ms.
    using Pause = std::function<void(int ms)>;

    // A raw 32-byte Ed25519 public key; empty: the built-in key.
    static void SetPublicKey(const std::string& key);
    static void SetPause(Pause pause);
    // 0 keeps the default.
    static void SetTimeouts(int connectMs, int readMs);
    // Everything back as built.
    static void Reset();

    // For the update itself. Set before the worker starts, read by it.
    static std::string PublicKey();
    static const Pause& GetPause();
    static int ConnectTimeoutMs(int defaultMs);
    static int ReadTimeoutMs(int defaultMs);
};
