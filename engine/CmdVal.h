#pragma once

#include "platform/core/Types.h"

#include <string>

// The value slot of a command. Every value travels as text, so the receiver
// reads it back as whatever type it expects; there is no type tag.
class CCmdVal {
public:
    CCmdVal() = default;
    CCmdVal(char value);
    CCmdVal(int value);
    CCmdVal(ULONG value);
    CCmdVal(float value);
    CCmdVal(double value);
    CCmdVal(const std::string& value);
    CCmdVal(const char* value);
    CCmdVal(INT64 value);

    CCmdVal& operator=(char value);
    CCmdVal& operator=(int value);
    CCmdVal& operator=(ULONG value);
    CCmdVal& operator=(float value);
    CCmdVal& operator=(double value);
    CCmdVal& operator=(const std::string& value);
    CCmdVal& operator=(const char* value);
    CCmdVal& operator=(INT64 value);

    // The one character of a one-character text, else (char)0xFF.
    operator char() const;
    operator int() const;
    operator ULONG() const;
    operator float() const;
    operator double() const;
    operator INT64() const;
    operator std::string() const { return m_text; }

    const std::string& GetText() const { return m_text; }

    // Floating values are equal within 1e-6.
    bool operator==(char value) const;
    bool operator==(int value) const;
    bool operator==(ULONG value) const;
    bool operator==(float value) const;
    bool operator==(double value) const;
    bool operator==(INT64 value) const;

private:
    std::string m_text;
};
