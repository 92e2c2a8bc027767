/*
 * Turns set-aside notifications into message boxes in two steps: construction or a reply on the
 * topic arms a zero-delay timer, whose callback then shows one box per untold copy.
 */
#include "app/SetAsideNotice.h"

#include "engine/AlterRequest.h"
#include "engine/SetAsideFile.h"
#include "platform/core/Str.h"
#include "platform/core/WinApi.h"
#include "platform/qt/MessageBox.h"

namespace {
const char* const kText = "文件“%s”已损坏，无法读取。原文件已另存为“%s”，程序改用默认内容。";
} // namespace

std::string CSetAsideNotice::Text(const std::string& original, const std::string& copy)
{
    return core::str::Format(kText, original, copy);
}

CSetAsideNotice::CSetAsideNotice()
{
    CommitRequest(new CAlterRequest(CSetAsideFile::kTopic));
    TellSoon();
}

CSetAsideNotice::~CSetAsideNotice()
{
    // The timer's callback holds this object's address, so it must not outlive the object.
    if (m_timer)
        core::EventLoop::Current().StopTimer(m_timer);
    CancelAllRequest();
}

void CSetAsideNotice::OnReply(CRequest* request)
{
    if (request && request->m_name == CSetAsideFile::kTopic)
        TellSoon();
}

void CSetAsideNotice::TellSoon()
{
    if (!m_timer)
        m_timer = core::EventLoop::Current().StartTimer(0, false, [this] {
            // Cleared before Tell, because a reply that arrives while a box is open must be able
            // to arm a new timer.
            m_timer = 0;
            Tell();
        });
}

void CSetAsideNotice::Tell()
{
    // Taken before the first box: a copy made while one is open comes in a
    // box of its own, never twice.
    for (const CSetAsideFile::TCopy& copy : CSetAsideFile::TakeUntold())
        AfxMessageBox(Text(copy.original, copy.copy).c_str(), MB_OK | MB_ICONWARNING);
}
