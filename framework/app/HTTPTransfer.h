#pragma once
// One HTTP/1.x request over a plain TCP connection, sent and answered on a worker thread of
// its own while the caller polls a small result code. The caller writes the whole request
// (request line, headers, body); the transfer resolves the server, connects, sends those
// bytes and reads the reply, understanding only the status line, Content-Length and
// Transfer-Encoding. Results and reply bodies pass through the demo stream, so that a
// replayed demo sees the recorded answers without any network.
//
// Threads: the caller starts, polls, aborts and resets; the worker does the network work.
// The caller only sets the stop flags and reads the result; the worker notices the flags
// within 100 ms. The reply body belongs to the worker until the result reads kFinished.

#include "platform/win32/Types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Zest {

class HTTPTransfer {
public:
    enum Result : int32_t {
        kFinished = 0,      // the reply was read to its end, or the server closed the connection
        kIdle = 1,          // nothing started since construction or Reset
        kRunning = 2,
        kNotFound = 3,      // status 404
        kHttpError = 4,     // a status other than 200 and 404, or a reply beyond the limits below
        kAborted = 5,       // Abort was called
        kSocketFailed = 6,  // no socket, or waiting on it failed
        kHostUnknown = 7,   // the host name could not be resolved
        kConnectFailed = 8, // the connection could not be made
        kSendFailed = 9,
    };

    // What a server may send. The only replies read are the crash-report server's answers to
    // an upload: an acknowledgement of a few hundred bytes, or an error page of a few KiB.
    // A reply that passes a limit fails with kHttpError instead of taking memory without end.
    static constexpr size_t kMaxHeaderLineBytes = 8 * 1024; // one line with its CR LF
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;    // all the header lines
    static constexpr size_t kMaxContentBytes = 1024 * 1024; // the body

    HTTPTransfer();
    // Aborts a running transfer and waits for its worker.
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // Starts a new transfer of `request` to the server named by `url` ("host", "host:port"
    // or "scheme://host[:port]/path"; the path is the request's own business).
    void StartRequest(const std::string& url, const std::string& request);
    // Prepares a new transfer of `url`: stops the old one, takes the host and the port.
    void SplitURL(const std::string& url);
    // Asks the worker to stop; the result becomes kAborted when it has.
    void Abort();
    // Stops a live worker, then returns to idle with a new transfer number.
    void Reset();
    // Polls until the worker has ended.
    void WaitUntilDone();
    // The result after passing it through the demo stream.
    int32_t GetResultCode();

    // Fixed once the result reads kFinished; what the server sent.
    const std::string& GetContent() const { return mContent; }
    int32_t GetTransferId() const { return mTransferId; }
    const std::string& GetHost() const { return mHost; }
    int32_t GetPort() const { return mPort; }
    // The reply's Content-Length, 0 when it gave none.
    int32_t GetContentLength() const { return mContentLength.load(std::memory_order_acquire); }

    // Reading a reply, apart from the socket the worker reads it from. BeginReply forgets
    // the reply read before; TakeReplyBytes parses what `received` holds, consuming what
    // it used, and is false once the reply has ended (read to its end, or refused with its
    // result) or the transfer is stopping. Between calls the caller only appends to
    // `received`: what was searched for a line end is not searched again.
    void BeginReply();
    bool TakeReplyBytes(std::string& received);

private:
    // The result of one step of reading the reply.
    enum class ReadStep { Progress, NeedMore, End };

    void StartThread();
    static Win32::DWORD ThreadEntry(void* transfer);
    void ThreadProc();
    bool Connect();
    void SendRequest();
    void ReadReply();
    // Parses what `received` holds from its start, consuming what it used.
    ReadStep ReadReplyStep(std::string& received);
    ReadStep ReadHeaderLine(std::string& received);
    ReadStep ReadChunkedBody(std::string& received);
    ReadStep ReadPlainBody(std::string& received);
    // Takes the line at the front of `received` into `line`, without its CR LF; NeedMore
    // while its end has not come, End after refusing a line longer than kMaxHeaderLineBytes.
    ReadStep TakeLine(std::string& received, std::string* line);
    // Moves `count` bytes from the front of `received` to the body; End after refusing a
    // body that would grow past kMaxContentBytes, else Progress.
    ReadStep TakeContent(std::string& received, size_t count);
    // Fails the transfer with kHttpError, saying in the debug output which part of the
    // reply ran past which limit; gives End.
    ReadStep Refuse(const char* what, size_t limit);
    void Fail(int32_t result);
    // Waits until the socket is ready for what is asked or the worker is to stop (true);
    // false after Fail(kSocketFailed) when waiting fails.
    bool WaitForSocket(bool readable, bool writable);
    // Writes the result into a recorded demo, or takes it from a replayed one.
    void UpdateStatus();
    // Ends the thread object of a worker that has finished its work.
    void JoinWorker();

    int32_t mTransferId;
    // The worker's connection, -1 when there is none.
    int mSocket = -1;
    std::string mSendString;
    std::string mURL;
    std::string mHost;
    int32_t mPort = 80;
    std::atomic<int32_t> mContentLength = 0;
    std::string mContent;
    std::atomic<bool> mThreadRunning = false;
    // False during demo playback, where no worker runs.
    std::atomic<bool> mThreadStarted = false;
    std::atomic<bool> mExiting = false;
    std::atomic<bool> mAborted = false;
    // Stored with release by the worker, so that kFinished publishes mContent.
    std::atomic<int32_t> mResult = kIdle;
    int32_t mLastResult = kIdle;
    Win32::HANDLE mThread = nullptr;

    // The state of the reply being read; the worker's alone.
    bool mHeadersDone = false;
    bool mChunked = false;
    int32_t mContentRemaining = 0;
    int32_t mChunkRemaining = 0;
    // The CR LF after a chunk's data still to be skipped.
    int32_t mChunkEndRemaining = 0;
    // The bytes at the front of the receive buffer already searched for a line end in vain.
    size_t mLineSearched = 0;
    // The header lines read so far, with their CR LF.
    size_t mHeaderBytes = 0;
};

// The process's transfer, which the crash report's upload uses.
extern HTTPTransfer gHTTPTransfer;

// A chunk size line: hexadecimal after trimming; false when it is not one, or when the
// size is above 2^31 - 1.
bool ParseChunkSize(const std::string& line, int32_t* size);

} // namespace Zest
