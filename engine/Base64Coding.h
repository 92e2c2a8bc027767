#pragma once

#include <string>
#include <vector>

using CByteArray = std::vector<unsigned char>;

// Base64 with the standard alphabet and "=" padding. EncodeStandard and
// EncodeStandardOneLine give standard text; Encode and Decode keep a
// convention of their own: encoded text always ends with "=", and decoding
// reports success only when it meets one.
//
// Every operation returns 1 for success and 0 otherwise.
class CBase64Coding {
public:
    CBase64Coding();
    virtual ~CBase64Coding();

    virtual int Decode(const std::string& text, CByteArray& bytes);
    virtual int Decode(const CByteArray& text, CByteArray& bytes);
    virtual int Encode(const CByteArray& bytes, std::string& text);
    virtual int Encode(const CByteArray& bytes, CByteArray& text);
    // Standard Base64 with CR LF after every 72 characters of text.
    virtual int EncodeStandard(const CByteArray& bytes, std::string& text);
    // Standard Base64 on one line, for header values such as a proxy's Basic
    // credentials.
    int EncodeStandardOneLine(const CByteArray& bytes, std::string& text);

protected:
    virtual void BuildDecoderTable();

private:
    int DecodeBytes(const unsigned char* text, size_t length, CByteArray& bytes);

    unsigned char m_DecoderTable[256];
};
