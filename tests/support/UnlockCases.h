#pragma once

#include "outside/brennic/JyCheckPass.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/TestHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The trading-password prompt that a view's "解锁" shows, answered as a user
// would: the accepted password gives 1, a wrong or an empty one 0, and each
// time the prompt "交易解锁" is shown once. `unlock` sends the view its "解锁"
// and returns the view's answer.
inline void ExpectUnlockTakesOnlyThePassword(const std::string& password, const std::function<int()>& unlock)
{
    const struct {
        std::string typed;
        int answer; // the prompt's command after typing
        int result;
    } cases[] = {{password, IDOK, 1}, {"wrong", IDCANCEL, 0}, {"", IDCANCEL, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CTestHooks::Reset();
        CTestHooks::QueueModalAnswer(c.answer, [&](CDialog& prompt) {
            CTestHooks::SetText(prompt.GetDlgItem(CJyCheckPass::IDC_PASSWORD), c.typed);
        });
        EXPECT_EQ(unlock(), c.result);
        ASSERT_EQ(CTestHooks::ModalDialogs().size(), 1u);
        EXPECT_EQ(CTestHooks::ModalDialogs()[0].caption, "交易解锁");
    }
}
