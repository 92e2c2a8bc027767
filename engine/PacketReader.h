#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Reassembles the packets of a session from the bytes as they arrive. Every
// packet is a 32-bit little-endian body length followed by the body. The
// reader alternates between a length phase and a body phase; the caller
// receives at most Missing() bytes into WritePos() and reports them with
// Commit(), so no byte of the next packet is ever read ahead.
class CPacketReader {
public:
    enum EResult {
        eNeedMore, // the current phase is not complete yet
        ePacket,   // a whole packet is ready in Body()/Length()
        eTooLong,  // the length prefix exceeds the cap; the stream is unusable
    };

    explicit CPacketReader(uint32_t maxLength);

    // Back to the length phase with nothing received (a new connection or tunnel).
    void Reset();

    // Where the next received bytes belong, and how many the phase still needs
    // (never 0 while the reader is usable).
    char* WritePos();
    size_t Missing() const;

    // Reports n bytes written at WritePos(), n <= Missing(). A zero length
    // prefix completes an empty packet at once.
    EResult Commit(size_t n);

    // Copies bytes already in memory (for instance those a proxy sent after its
    // answer) and stops at the end of the first packet. Returns how many bytes
    // were taken; result tells what the last step gave.
    size_t Feed(const char* data, size_t n, EResult& result);

    // The packet completed by the last ePacket. Valid until the next packet's
    // length prefix is complete.
    const char* Body() const;
    // Hands that packet over to `into` without a copy, and keeps `into`'s
    // old buffer for the packets to come.
    void TakeBody(std::vector<char>& into);
    uint32_t Length() const { return m_length; }

    uint32_t MaxLength() const { return m_maxLength; }
    // Some bytes of a packet are in and the rest are still to come.
    bool InPacket() const { return m_phase == eBodyPhase || m_count > 0; }
    // The body bytes of that packet received so far (none while its length
    // prefix is still coming).
    std::string_view PartBody() const
    {
        return m_phase == eBodyPhase ? std::string_view(m_body.data(), m_count) : std::string_view();
    }
    bool Broken() const { return m_broken; }

private:
    enum EPhase { eLengthPhase, eBodyPhase };

    EResult StartBody();

    uint32_t m_maxLength;
    EPhase m_phase = eLengthPhase;
    size_t m_count = 0;        // bytes of the current phase received
    uint8_t m_lengthBytes[4] = {};
    uint32_t m_length = 0;     // body length of the packet being received
    std::vector<char> m_body;
    bool m_broken = false;
};
