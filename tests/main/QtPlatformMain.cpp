#include "platform/qt/QtPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The window tests run headless: Qt draws off screen. The layer is started
// as the program starts it, C locale included.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CQtPlatform::Initialize(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
