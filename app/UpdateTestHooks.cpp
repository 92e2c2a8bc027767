/*
 * Holds the overrides in one process-wide THooks that the setters write and the getters read.
 * Nothing locks it, so set or reset it while no worker runs.
 */
#include "app/UpdateTestHooks.h"

namespace {

struct THooks {
    std::string key;
    CUpdateTestHooks::Pause pause;
    int connectMs = 0;
    int readMs = 0;
};

THooks& Hooks()
{
    static THooks hooks;
    return hooks;
}

} // namespace

void CUpdateTestHooks::SetPublicKey(const std::string& key) { Hooks().key = key; }
void CUpdateTestHooks::SetPause(Pause pause) { Hooks().pause = std::move(pause); }

void CUpdateTestHooks::SetTimeouts(int connectMs, int readMs)
{
    Hooks().connectMs = connectMs;
    Hooks().readMs = readMs;
}

// A fresh THooks has an empty key, no pause function and zero time-outs, which the getters'
// callers see as defaults.
void CUpdateTestHooks::Reset() { Hooks() = THooks(); }

std::string CUpdateTestHooks::PublicKey() { return Hooks().key; }
const CUpdateTestHooks::Pause& CUpdateTestHooks::GetPause() { return Hooks().pause; }
int CUpdateTestHooks::ConnectTimeoutMs(int defaultMs) { return Hooks().connectMs > 0 ? Hooks().connectMs : defaultMs; }
int CUpdateTestHooks::ReadTimeoutMs(int defaultMs) { return Hooks().readMs > 0 ? Hooks().readMs : defaultMs; }
