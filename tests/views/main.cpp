#include "platform/qt/QtPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The view tests run headless: Qt draws off screen. The layer is started as
// the program starts it (a widget for every window, the C locale).
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CQtPlatform::Initialize(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
