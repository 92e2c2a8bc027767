#pragma once

#include "engine/RequestDelegate.h"
#include "platform/core/EventLoop.h"

#include <string>

// Tells the user once of each file the program kept aside because it could
// not be read (CSetAsideFile): a message box naming the file and its copy.
// Boxes are shown from the event loop, never from inside the read that met
// the damage; those of the start (a damaged watch-list file read while the
// modules start) come once the main frame is up.
class CSetAsideNotice : public CRequestDelegate {
public:
    // The text of one copy's box (GBK).
    static std::string Text(const std::string& original, const std::string& copy);

    CSetAsideNotice();
    ~CSetAsideNotice() override;
    CSetAsideNotice(const CSetAsideNotice&) = delete;
    CSetAsideNotice& operator=(const CSetAsideNotice&) = delete;

    void OnReply(CRequest* request) override;

private:
    void TellSoon();
    void Tell();

    core::EventLoop::TimerId m_timer = 0;
};
