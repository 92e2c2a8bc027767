#include "engine/FileRequest.h"

#include "engine/Inflater.h"
#include "engine/QuoteRequestPacket.h"
#include "engine/QuoteServer.h"
#include "platform/core/File.h"

#include <cstdio>
#include <vector>

namespace QuoteRequest {

namespace {
constexpr uint8_t kFileCommand = 18;
constexpr unsigned kPacketSize = 269;
// A marker word the server expects before the path.
constexpr uint16_t kFileMarker = 1;
constexpr unsigned kMarkerOffset = 3;
constexpr unsigned kPathOffset = 5;
constexpr unsigned kTimeOffset = 261;

// The answer: status, the file's time, the data length, the data.
constexpr uint8_t kFileFollows = 3;
constexpr unsigned kStatusOffset = 3;
constexpr unsigned kAnswerTimeOffset = 4;
constexpr unsigned kDataLengthOffset = 12;
constexpr unsigned kDataOffset = 16;
// Packed data starts with its raw length; a stated raw length beyond this
// many times the packed size means the data was not packed at all (a plain
// XML file read as a length gives a huge number).
constexpr uint64_t kMaxPackRatio = 10;
constexpr unsigned kRawLengthSize = 4;
// Nothing fetched this way (settings files) comes near this; a larger stated
// raw length is not taken as one, so a server cannot make us reserve more.
constexpr uint32_t kMaxInflated = 64u << 20;
// The received file waits under this suffix until it has been checked.
constexpr const char* kTempSuffix = ".part";

// The file's data, inflated when it is a packed stream behind its raw length.
std::string FileData(const char* data, uint32_t n)
{
    if (n >= kRawLengthSize) {
        uint32_t raw = ReadLE<uint32_t>(data);
        if (raw <= kMaxPackRatio * n && raw <= kMaxInflated) {
            std::vector<char> inflated;
            if (CInflater::Inflate(data + kRawLengthSize, n - kRawLengthSize, raw, inflated))
                return std::string(inflated.data(), inflated.size());
        }
    }
    return std::string(data, n);
}
} // namespace

CFileRequest::CFileRequest()
{
    m_name = "取文件";
}

CFileRequest::CFileRequest(const std::string& fileName, const std::string& remoteFolder, const std::string& localFolder)
    : CFileRequest()
{
    m_fileName = fileName;
    m_remoteFolder = remoteFolder;
    m_localFolder = localFolder;
}

CFileRequest::~CFileRequest() = default;

bool CFileRequest::BuildPacket(uint16_t serial)
{
    std::string remote = GetRemotePath();
    if (remote.size() >= kRemotePathField)
        return false;   // it would lose its end, or its terminator, in the field
    char* packet = NewPacket(*this, kFileCommand, kPacketSize, serial);
    WriteLE<uint16_t>(packet + kMarkerOffset, kFileMarker);
    remote.copy(packet + kPathOffset, remote.size());
    FILETIME time{};
    if (core::file::GetLastWriteTime(GetLocalPath(), time)) {
        WriteLE<uint32_t>(packet + kTimeOffset, time.dwLowDateTime);
        WriteLE<uint32_t>(packet + kTimeOffset + 4, time.dwHighDateTime);
    }
    return true;
}

void CFileRequest::OnRequest(CQuoteServer* server)
{
    m_answered = false;
    if (server && BuildPacket(server->NextSerial()))
        server->Send(GetLastPacket(), int(GetLastPacketLength()));
}

void CFileRequest::OnResult(CQuoteServer*, SRequest* answer, unsigned length)
{
    m_answered = true;
    m_received = false;
    if (!answer || length < kDataOffset)
        return;
    const char* bytes = AnswerBytes(answer);
    if (uint8_t(bytes[kStatusOffset]) != kFileFollows)
        return;
    uint32_t n = ReadLE<uint32_t>(bytes + kDataLengthOffset);
    if (n > length - kDataOffset)
        return;   // cut short: half a file is no file
    FILETIME time{ReadLE<uint32_t>(bytes + kAnswerTimeOffset), ReadLE<uint32_t>(bytes + kAnswerTimeOffset + 4)};

    std::string target = GetLocalPath();
    if (core::file::Exists(target) && core::file::IsReadOnly(target))
        return;
    std::string temp = target + kTempSuffix;
    bool ok = core::file::WriteFile(temp, FileData(bytes + kDataOffset, n));
    if (ok && time.dwLowDateTime && time.dwHighDateTime)
        ok = core::file::SetLastWriteTime(temp, time);
    ok = ok && CheckFile(temp);
    if (ok) {
        std::string from = core::file::ResolvePath(temp);
        std::string to = core::file::ResolvePath(target);
        ok = std::rename(from.c_str(), to.c_str()) == 0;
    }
    if (!ok)
        core::file::DeleteFile(temp);
    m_received = ok;
}

bool CFileRequest::CheckFile(const std::string&)
{
    return true;
}

} // namespace QuoteRequest
