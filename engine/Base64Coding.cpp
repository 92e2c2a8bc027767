#include "engine/Base64Coding.h"

#include <cstring>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned char kIgnorable = 254; // white space between characters is skipped
constexpr unsigned char kInvalid = 255;   // any other byte outside the alphabet
constexpr size_t kLineLength = 72;        // characters per line of the broken form
constexpr char kPad = '=';

// Standard Base64 of the bytes, with CR LF after every `lineLength`
// characters when lineLength is not 0.
std::string EncodeText(const CByteArray& bytes, size_t lineLength)
{
    std::string text;
    size_t chars = (bytes.size() + 2) / 3 * 4;
    text.reserve(chars + (lineLength ? chars / lineLength * 2 : 0));
    size_t onLine = 0;
    auto put = [&](char c) {
        text += c;
        if (lineLength && ++onLine == lineLength) {
            text += "\r\n";
            onLine = 0;
        }
    };
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        unsigned v = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | bytes[i + 2];
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest) {
        unsigned v = unsigned(bytes[i]) << 16;
        if (rest == 2)
            v |= unsigned(bytes[i + 1]) << 8;
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(rest == 2 ? kAlphabet[(v >> 6) & 63] : kPad);
        put(kPad);
    }
    return text;
}

}

CBase64Coding::CBase64Coding()
{
    // Entry 0 at 0 marks the table as not built yet; once built it is 255.
    m_DecoderTable[0] = 0;
}

CBase64Coding::~CBase64Coding() = default;

void CBase64Coding::BuildDecoderTable()
{
    std::memset(m_DecoderTable, kInvalid, sizeof(m_DecoderTable));
    for (unsigned char i = 0; i < 64; ++i)
        m_DecoderTable[static_cast<unsigned char>(kAlphabet[i])] = i;
    for (unsigned char c : {'\t', '\n', '\r', ' '})
        m_DecoderTable[c] = kIgnorable;
}

int CBase64Coding::EncodeStandard(const CByteArray& bytes, std::string& text)
{
    text = EncodeText(bytes, kLineLength);
    return 1;
}

int CBase64Coding::EncodeStandardOneLine(const CByteArray& bytes, std::string& text)
{
    text = EncodeText(bytes, 0);
    return 1;
}

int CBase64Coding::Encode(const CByteArray& bytes, std::string& text)
{
    text = EncodeText(bytes, kLineLength);
    if (bytes.size() % 3 == 0)
        text += kPad;
    return 1;
}

int CBase64Coding::Encode(const CByteArray& bytes, CByteArray& text)
{
    std::string encoded = EncodeText(bytes, 0);
    if (bytes.size() % 3 == 0)
        encoded += kPad;
    text.assign(encoded.begin(), encoded.end());
    return 1;
}

int CBase64Coding::Decode(const std::string& text, CByteArray& bytes)
{
    return DecodeBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), bytes);
}

int CBase64Coding::Decode(const CByteArray& text, CByteArray& bytes)
{
    return DecodeBytes(text.data(), text.size(), bytes);
}

int CBase64Coding::DecodeBytes(const unsigned char* text, size_t length, CByteArray& bytes)
{
    if (m_DecoderTable[0] == 0)
        BuildDecoderTable();

    // Room for three bytes per four characters, a last short group included.
    bytes.assign((length + 3) / 4 * 3, 0);
    size_t written = 0;
    size_t pos = 0;

    auto fail = [&]() {
        bytes.clear();
        return 0;
    };
    // The next significant byte, or -1 at the end of the text.
    auto next = [&]() -> int {
        while (pos < length && m_DecoderTable[text[pos]] == kIgnorable)
            ++pos;
        return pos < length ? text[pos++] : -1;
    };

    for (;;) {
        if (pos == length) {
            // Ended right after a complete group (or empty): no closing "=".
            bytes.resize(written);
            return 0;
        }
        int c = next();
        if (c == kPad) {
            bytes.resize(written);
            return 1;
        }
        if (c < 0 || m_DecoderTable[c] >= 64)
            return fail();
        unsigned values[4] = {m_DecoderTable[c], 0, 0, 0};
        int have = 1;
        for (; have < 4; ++have) {
            c = next();
            if (c == kPad)
                break;
            if (c < 0 || m_DecoderTable[c] >= 64)
                return fail();
            values[have] = m_DecoderTable[c];
        }
        unsigned v = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        // Characters before an "=" complete have - 1 bytes (none for one).
        int complete = have == 4 ? 3 : have - 1;
        const unsigned char out[3] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                                      static_cast<unsigned char>(v)};
        for (int k = 0; k < complete; ++k)
            bytes[written++] = out[k];
        if (have < 4) {
            bytes.resize(written);
            return 1;
        }
    }
}
