#pragma once

// Starting the Qt half of the platform layer: Qt's application object, the
// core's event loop on Qt's, a widget for every window, the key filter that
// runs the pre-translate walk, the screen size, and the C locale (Qt sets
// the user's, the system formats and parses numbers and times in C).

#include <string>

class CQtPlatform {
public:
    // Creates the application (once per process) and installs the layer.
    static void Initialize(int& argc, char** argv);
    // Installs the layer on the application that exists already.
    static void Install();
    static bool IsInstalled();
    // Runs the message loop until WM_QUIT and returns its code.
    static int Run();

    // The program's name, the caption of its plain message boxes.
    static const std::string& AppName();
    static void SetAppName(const std::string& name);
};
