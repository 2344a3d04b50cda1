#pragma once
// A text handed to a system interface that takes UTF-8 (a path for an export, for example).
// It is made only from valid UTF-8: anything else raises CFTypeRefException("CFString",
// "Constructor", "CFStringCreateWithCString"), as the platform refuses to make such a string.
#include <string>
#include <string_view>

class CFString {
public:
    explicit CFString(std::string_view text);

    // The text as the interface receives it; valid while the object lives.
    const char* Operator_Convert() const { return m_text.c_str(); }
    const std::string& text() const { return m_text; }
    bool Equals(const CFString& other) const { return m_text == other.m_text; }

    static bool isValidUtf8(std::string_view text);

private:
    std::string m_text;
};
