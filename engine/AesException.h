#pragma once

#include <exception>
#include <string>

// A failure of the AES helper, thrown only by objects made with the flag that
// asks for exceptions; its text names the operation and the failed step.
class AesException : public std::exception {
public:
    explicit AesException(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};
