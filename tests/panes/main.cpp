#include "platform/qt/QtPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Panes and dialogs are tested as the program runs them: the Qt layer is
// started (off screen, C locale) before any window is made.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CQtPlatform::Initialize(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
