#pragma once

#include <functional>

// Pumps the thread's posted messages and event loop until done() holds or
// timeoutMs of real time have passed; returns done(). Under a virtual loop
// the clock moves with the pump only in small steps (see VirtualEventLoop),
// so real peers on loopback keep pace.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
