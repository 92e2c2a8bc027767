#pragma once

// The trade controls library's module class.
class CBrennic {
public:
    static void Initial();
    static void Release();
};
