#pragma once

#include "platform/qt/TestHooks.h"

// The box a stock or Hong Kong order's answer popped: "委托结果" for an
// accepted order, "委托提示" for a refused one; null while none has.
inline const CTestHooks::MessageBoxCall* OrderAnswerBox()
{
    for (const auto& shown : CTestHooks::MessageBoxes())
        if (shown.caption == "委托结果" || shown.caption == "委托提示")
            return &shown;
    return nullptr;
}
