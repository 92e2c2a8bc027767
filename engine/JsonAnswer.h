#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class CJsonAnswer;

// A read-only handle on one value inside a parsed CJsonAnswer. Every getter
// is safe on any value: a missing member, an index past the end or a value of
// another type gives an empty handle, an empty text or 0, never an exception.
// A handle lives as long as the answer it came from.
class CJsonNode {
public:
    CJsonNode() = default;

    bool Exists() const { return m_value != nullptr; }
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;

    // The named member of an object; empty when this is no object or the
    // member is missing.
    CJsonNode operator[](const char* name) const;
    // The element of an array; empty when this is no array or past its end.
    CJsonNode operator[](size_t index) const;
    // Elements of an array or members of an object; 0 for anything else.
    size_t Size() const;

    // A string gives itself (GBK bytes as sent), a number its text as the
    // server wrote it, anything else an empty text.
    std::string Text() const;
    // Text() without a copy: the bytes stay inside the answer, valid as long
    // as it lives and is not parsed again.
    std::string_view View() const;
    // Text() of the named member.
    std::string Text(const char* name) const { return (*this)[name].Text(); }

    // Calls f(name, node) for each member of an object, in the order sent.
    template <class F>
    void ForEachMember(F&& f) const
    {
        for (size_t i = 0, n = IsObject() ? Size() : 0; i < n; ++i)
            f(MemberName(i), MemberValue(i));
    }
    // The i-th member of an object, in the order sent.
    std::string MemberName(size_t index) const;
    CJsonNode MemberValue(size_t index) const;

private:
    friend class CJsonAnswer;
    explicit CJsonNode(const void* value) : m_value(value) {}
    const void* m_value = nullptr;
};

// The one reader of trade answers and pushes: GBK JSON as the trade servers
// write it (a double-byte character is written whole, so a trail byte 0x5C is
// not a backslash), nested no deeper than kMaxDepth. Parse once, then read
// through CJsonNode handles.
class CJsonAnswer {
public:
    // No real answer nests deeper; anything deeper is refused before the
    // parser could run out of stack.
    static constexpr int kMaxDepth = 64;

    CJsonAnswer();
    ~CJsonAnswer();
    CJsonAnswer(const CJsonAnswer&) = delete;
    CJsonAnswer& operator=(const CJsonAnswer&) = delete;

    // False when the bytes are not one JSON value or nest too deep; the
    // root is then empty.
    bool Parse(const char* text, size_t length);
    bool Parse(std::string_view text) { return Parse(text.data(), text.size()); }

    CJsonNode Root() const;
    // Root()[name]: the usual way in ("errno", "message", "body").
    CJsonNode operator[](const char* name) const { return Root()[name]; }

    // The answer's "errno" as a number: a digit string or a number member;
    // `missing` when there is none, it is neither, or it is beyond an int.
    int Errno(int missing = -1) const;

private:
    struct Impl;
    // The stores the thread's last answer left for its next one.
    static std::unique_ptr<Impl>& Kept();

    std::unique_ptr<Impl> m_impl;
};
