#include "platform/qt/QtPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The main of the window tests. They run headless, Qt drawing off screen,
// and the layer is started as the program starts it (a widget for every
// window, the C locale) before any window is made.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CQtPlatform::Initialize(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
