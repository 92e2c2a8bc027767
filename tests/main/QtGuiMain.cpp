#include <gtest/gtest.h>

#include <QGuiApplication>

#include <clocale>
#include <cstdlib>

// Engine's start loads the fonts of the colour scheme, which needs a Qt
// application; it runs headless, with the C locale as in the program.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
