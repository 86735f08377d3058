// The worker runs: socket, resolve, connect, send, read the reply, close. Every wait is a
// poll of at most 100 ms, so that Abort is noticed within that time. The reply is read
// into a receive buffer from which each step consumes what it parsed; a step that consumes
// nothing asks for more bytes, and a receive of nothing (the server closed the connection
// or broke it) ends the reply without a failure.

#include "framework/app/HTTPTransfer.h"

#include "framework/app/ZestAppBase.h"
#include "framework/app/common/Assert.h"
#include "framework/app/common/Debug.h"
#include "framework/app/common/StringHelpers.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Threads.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Zest {
namespace {

constexpr int32_t kDefaultPort = 80;
constexpr int kPollMilliseconds = 100;
constexpr Win32::DWORD kWaitStepMilliseconds = 20;
constexpr size_t kReceiveBytes = 256;

// Transfer numbers are process-wide, so that a replayed result finds its transfer.
std::atomic<int32_t> gNextTransferId = 1;

int32_t NextTransferId() { return gNextTransferId.fetch_add(1); }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The leading decimal number, as the reply's length header gives it; 0 when there is none
// or it does not fit.
int32_t ParseContentLength(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return 0;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

} // namespace

HTTPTransfer gHTTPTransfer;

bool ParseChunkSize(const std::string& line, int32_t* size)
{
    const std::string digits = Trim(line);
    // Hexadecimal only: a sign, an extension after ';' or a size beyond 31 bits would make
    // the size of what follows untrustworthy.
    if (digits.empty())
        return false;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size() || value > INT32_MAX)
        return false;
    *size = static_cast<int32_t>(value);
    return true;
}

HTTPTransfer::HTTPTransfer() : mTransferId(NextTransferId()) {}

HTTPTransfer::~HTTPTransfer()
{
    Abort();
    while (mThreadStarted.load(std::memory_order_acquire))
        Win32::Sleep(kWaitStepMilliseconds);
    JoinWorker();
}

void HTTPTransfer::StartRequest(const std::string& url, const std::string& request)
{
    SplitURL(url);
    mSendString = request;
    StartThread();
}

void HTTPTransfer::SplitURL(const std::string& url)
{
    Reset();
    mTransferId = NextTransferId();
    mURL = url;
    mExiting = false;
    mAborted = false;
    mResult.store(kRunning, std::memory_order_release);
    mContent.clear();
    mContentLength = 0;
    mPort = kDefaultPort;

    const size_t slashes = mURL.find("//");
    const size_t hostStart = slashes == std::string::npos ? 0 : slashes + 2;
    const size_t hostEnd = mURL.find('/', hostStart);
    mHost = mURL.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    const size_t colon = mHost.find(':');
    if (colon != std::string::npos) {
        mPort = std::atoi(mHost.c_str() + colon + 1);
        mHost.resize(colon);
    }
}

void HTTPTransfer::StartThread()
{
    mThreadRunning = true;
    const ZestAppBase* const app = dynamic_cast<ZestAppBase*>(GetAppInterface());
    if (app != nullptr && app->mPlayingDemo)
        return;
    mThreadStarted = true;
    mThread = Win32::CreateThread(nullptr, 0, &HTTPTransfer::ThreadEntry, this, 0, nullptr);
    if (mThread == nullptr) {
        mResult.store(kSocketFailed, std::memory_order_release);
        mThreadStarted = false;
        mThreadRunning = false;
    }
}

Win32::DWORD HTTPTransfer::ThreadEntry(void* const transfer)
{
    static_cast<HTTPTransfer*>(transfer)->ThreadProc();
    return 0;
}

void HTTPTransfer::ThreadProc()
{
    mSocket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (mSocket < 0)
        Fail(kSocketFailed);
    if (!mExiting && Connect()) {
        SendRequest();
        ReadReply();
    }
    if (mSocket >= 0)
        close(mSocket);
    mSocket = -1;
    if (mAborted)
        mResult.store(kAborted, std::memory_order_release);
    else if (mResult.load(std::memory_order_relaxed) == kRunning)
        mResult.store(kFinished, std::memory_order_release);
    mThreadStarted.store(false, std::memory_order_release);
    // The caller may destroy this object from here on.
    mThreadRunning.store(false, std::memory_order_release);
}

bool HTTPTransfer::Connect()
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(mHost.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        Fail(kHostUnknown);
        return false;
    }
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof(address));
    freeaddrinfo(found);
    address.sin_port = htons(static_cast<uint16_t>(mPort));

    if (connect(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return true;
    if (errno != EINPROGRESS || !WaitForSocket(false, true)) {
        Fail(kConnectFailed);
        return false;
    }
    if (mExiting)
        return false;
    // A refused or unreachable server shows as a writable socket with its error kept.
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(mSocket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        Fail(kConnectFailed);
        return false;
    }
    return true;
}

void HTTPTransfer::SendRequest()
{
    while (!mSendString.empty() && !mExiting) {
        if (!WaitForSocket(false, true) || mExiting)
            return;
        const ssize_t sent = send(mSocket, mSendString.data(), mSendString.size(), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (sent <= 0) {
            Fail(kSendFailed);
            return;
        }
        mSendString.erase(0, static_cast<size_t>(sent));
    }
}

void HTTPTransfer::ReadReply()
{
    BeginReply();
    std::string received;
    while (!mExiting) {
        if (!WaitForSocket(true, false) || mExiting)
            return;
        char bytes[kReceiveBytes];
        const ssize_t count = recv(mSocket, bytes, sizeof(bytes), 0);
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (count <= 0)
            return;
        received.append(bytes, static_cast<size_t>(count));
        if (!TakeReplyBytes(received))
            return;
    }
}

void HTTPTransfer::BeginReply()
{
    mHeadersDone = false;
    mChunked = false;
    mContentRemaining = 0;
    mChunkRemaining = 0;
    mChunkEndRemaining = 0;
    mLineSearched = 0;
    mHeaderBytes = 0;
}

bool HTTPTransfer::TakeReplyBytes(std::string& received)
{
    while (!mExiting) {
        const ReadStep step = ReadReplyStep(received);
        if (step == ReadStep::End)
            return false;
        if (step == ReadStep::NeedMore)
            return true;
    }
    return false;
}

HTTPTransfer::ReadStep HTTPTransfer::ReadReplyStep(std::string& received)
{
    if (!mHeadersDone)
        return ReadHeaderLine(received);
    if (mChunked)
        return ReadChunkedBody(received);
    return ReadPlainBody(received);
}

HTTPTransfer::ReadStep HTTPTransfer::ReadHeaderLine(std::string& received)
{
    std::string line;
    const ReadStep step = TakeLine(received, &line);
    if (step != ReadStep::Progress)
        return step;
    mHeaderBytes += line.size() + 2;
    if (mHeaderBytes > kMaxHeaderBytes)
        return Refuse("its header lines run", kMaxHeaderBytes);

    // The status is checked wherever a status line stands among the headers.
    if (StartsWith(line, "HTTP/1.")) {
        const std::string status = line.size() > 9 ? line.substr(9, 3) : std::string();
        if (status == "404") {
            Fail(kNotFound);
            return ReadStep::End;
        }
        if (status != "200") {
            Fail(kHttpError);
            return ReadStep::End;
        }
    } else if (line == "Transfer-Encoding: chunked" ||
               (StartsWith(line, "Transfer-Encoding: ") && line != "Transfer-Encoding: identity")) {
        mChunked = true;
    } else if (StartsWith(line, "Content-Length: ")) {
        mContentRemaining = ParseContentLength(line.substr(std::strlen("Content-Length: ")));
        mContentLength.store(mContentRemaining, std::memory_order_release);
        if (mContentRemaining > 0 && static_cast<size_t>(mContentRemaining) > kMaxContentBytes)
            return Refuse("its declared body runs", kMaxContentBytes);
    } else if (line.empty()) {
        mHeadersDone = true;
    }
    return ReadStep::Progress;
}

HTTPTransfer::ReadStep HTTPTransfer::ReadChunkedBody(std::string& received)
{
    if (mChunkEndRemaining > 0) {
        const size_t skipped = std::min(received.size(), static_cast<size_t>(mChunkEndRemaining));
        received.erase(0, skipped);
        mChunkEndRemaining -= static_cast<int32_t>(skipped);
        return skipped > 0 ? ReadStep::Progress : ReadStep::NeedMore;
    }
    if (mChunkRemaining == 0) {
        std::string line;
        const ReadStep step = TakeLine(received, &line);
        if (step != ReadStep::Progress)
            return step;
        int32_t size = 0;
        // No trailer is read after the last chunk; an unreadable size ends the reply with
        // what came before it.
        if (!ParseChunkSize(line, &size) || size == 0)
            return ReadStep::End;
        mChunkRemaining = size;
    }
    const size_t taken = std::min(received.size(), static_cast<size_t>(mChunkRemaining));
    if (TakeContent(received, taken) == ReadStep::End)
        return ReadStep::End;
    mChunkRemaining -= static_cast<int32_t>(taken);
    if (mChunkRemaining == 0)
        mChunkEndRemaining = 2;
    return taken > 0 || mChunkRemaining == 0 ? ReadStep::Progress : ReadStep::NeedMore;
}

HTTPTransfer::ReadStep HTTPTransfer::ReadPlainBody(std::string& received)
{
    if (received.empty())
        return ReadStep::NeedMore;
    // Without a length the body runs until the server closes the connection.
    if (mContentRemaining <= 0)
        return TakeContent(received, received.size()) == ReadStep::End ? ReadStep::End : ReadStep::NeedMore;
    const size_t taken = std::min(received.size(), static_cast<size_t>(mContentRemaining));
    if (TakeContent(received, taken) == ReadStep::End)
        return ReadStep::End;
    mContentRemaining -= static_cast<int32_t>(taken);
    return mContentRemaining == 0 ? ReadStep::End : ReadStep::NeedMore;
}

HTTPTransfer::ReadStep HTTPTransfer::TakeLine(std::string& received, std::string* line)
{
    // The bytes searched before hold no line end, but the last of them may be its CR.
    const size_t lineEnd = received.find("\r\n", mLineSearched);
    if (lineEnd == std::string::npos) {
        // A line end still to come would make the line at least one byte longer than this.
        if (received.size() >= kMaxHeaderLineBytes)
            return Refuse("a line of it runs", kMaxHeaderLineBytes);
        mLineSearched = received.empty() ? 0 : received.size() - 1;
        return ReadStep::NeedMore;
    }
    if (lineEnd + 2 > kMaxHeaderLineBytes)
        return Refuse("a line of it runs", kMaxHeaderLineBytes);
    line->assign(received, 0, lineEnd);
    received.erase(0, lineEnd + 2);
    mLineSearched = 0;
    return ReadStep::Progress;
}

HTTPTransfer::ReadStep HTTPTransfer::TakeContent(std::string& received, const size_t count)
{
    ZEST_ASSERT(count <= received.size());
    if (count > kMaxContentBytes - mContent.size())
        return Refuse("its body runs", kMaxContentBytes);
    mContent.append(received, 0, count);
    received.erase(0, count);
    return ReadStep::Progress;
}

HTTPTransfer::ReadStep HTTPTransfer::Refuse(const char* const what, const size_t limit)
{
    OutputDebug("The HTTP reply from %s is refused: %s past %zu bytes.\n", mHost.c_str(), what, limit);
    Fail(kHttpError);
    return ReadStep::End;
}

void HTTPTransfer::Fail(const int32_t result)
{
    mResult.store(result, std::memory_order_release);
    mExiting = true;
}

bool HTTPTransfer::WaitForSocket(const bool readable, const bool writable)
{
    // poll rather than select: a descriptor number above FD_SETSIZE must not overrun a set.
    pollfd entry{};
    entry.fd = mSocket;
    entry.events = static_cast<short>((readable ? POLLIN : 0) | (writable ? POLLOUT : 0));
    while (!mExiting) {
        const int ready = poll(&entry, 1, kPollMilliseconds);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (entry.revents & POLLNVAL) != 0) {
            Fail(kSocketFailed);
            return false;
        }
        // An error or a hang-up counts as ready: the next send, recv or SO_ERROR tells it.
        if (ready > 0)
            return true;
    }
    return true;
}

void HTTPTransfer::Abort()
{
    mAborted = true;
    mExiting = true;
}

void HTTPTransfer::Reset()
{
    if (mThreadStarted.load(std::memory_order_acquire)) {
        Abort();
        WaitUntilDone();
    }
    JoinWorker();
    mTransferId = NextTransferId();
    mResult.store(kIdle, std::memory_order_release);
    mLastResult = kIdle;
    mContent.clear();
    mURL.clear();
    mSendString.clear();
    mExiting = false;
    mAborted = false;
    mThreadRunning = false;
}

void HTTPTransfer::UpdateStatus()
{
    ZestAppBase* const app = dynamic_cast<ZestAppBase*>(GetAppInterface());
    if (app == nullptr)
        return;
    if (app->mRecordingDemo) {
        const int32_t result = mResult.load(std::memory_order_acquire);
        if (result != mLastResult) {
            app->RecordDemoHttpResult(mTransferId, result, result == kRunning ? std::string() : mContent);
            mLastResult = result;
        }
    } else if (app->mPlayingDemo) {
        int32_t result = 0;
        if (app->ReplayDemoHttpResult(mTransferId, &result, &mContent)) {
            mResult.store(result, std::memory_order_release);
            mLastResult = result;
            // No worker runs during playback: the recorded end is the transfer's end.
            if (result != kRunning)
                mThreadRunning = false;
        }
    }
}

void HTTPTransfer::WaitUntilDone()
{
    while (mThreadRunning.load(std::memory_order_acquire)) {
        UpdateStatus();
        Win32::Sleep(kWaitStepMilliseconds);
    }
}

int32_t HTTPTransfer::GetResultCode()
{
    UpdateStatus();
    return mResult.load(std::memory_order_acquire);
}

void HTTPTransfer::JoinWorker()
{
    if (mThread == nullptr)
        return;
    Win32::WaitForSingleObject(mThread, Win32::INFINITE);
    Win32::CloseHandle(mThread);
    mThread = nullptr;
}

} // namespace Zest
