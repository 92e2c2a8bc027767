#pragma once

#include <ctime>
#include <deque>
#include <string>
#include <vector>

class CTradeRequest;

namespace futures {

// One entry of the order log: a request as sent, or an answer to it.
struct TOrderLogRecord {
    int requestId = 0;                 // CRequest::GetID of the request
    std::string time;                  // "%Y-%m-%d %H:%M:%S", local time
    int kind = 0;                      // COrderLog::EKind
    std::string detail;                // what was asked, or the answer's message
    std::vector<std::string> texts;    // further texts; empty for orders
};

// The plug-in's order log: every order, cancel, conditional order, stop-loss
// order and automatic stop-loss setting sent, and every answer to them, for
// the whole run. Each plug-in linking this code keeps its own two lists. Each
// entry also goes, as one line, to the account's log file of the trade
// controls library when it keeps one for the account.
//
// No entry holds a password or a session id: the details are built from the
// order's fields only.
class COrderLog {
public:
    enum EKind { eOrder = 0, eCondition = 1, eStopLoss = 2, eAutoStopLoss = 3 };

    // Requests, newest first.
    static const std::deque<TOrderLogRecord>& Requests();
    // Answers, in arrival order.
    static const std::deque<TOrderLogRecord>& Answers();
    // The detail of the last answer to the request, or an empty text.
    static std::string ResultOf(int requestId);

    // Puts the request's entry first; with a file prefix (" -->[Vexcom]【下单】"
    // and the like) also writes time + prefix + detail to the account's file.
    static void AddRequest(const CTradeRequest& request, int kind, const std::string& detail,
                           const char* filePrefix);
    // Appends an answer entry with the answer's message; with a file prefix,
    // writes the line with fileText. stamped false leaves the entry's time empty.
    static void AddAnswer(const CTradeRequest& request, int kind, const std::string& message,
                          const char* filePrefix, const std::string& fileText, bool stamped = true);

    // The clock the log reads; null puts the system clock back. The account
    // cache's push log lines read it too.
    static void SetClock(std::time_t (*now)());
    static std::time_t Now();
    // The local time t in strftime's format ("%X" written "%H:%M:%S", as the
    // C locale has it); empty when t cannot be shown.
    static std::string Stamp(std::time_t t, const char* format);

private:
    static void WriteLine(const CTradeRequest& request, std::time_t now, const char* prefix,
                          const std::string& text);
};

} // namespace futures
