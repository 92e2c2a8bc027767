#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdlib>

// The window tests run headless: Qt draws off screen, and the numbers and
// times the system formats follow the C locale as they do in the program.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
