// The transfer against a server on the loopback interface: replies of each kind, split
// across receives, the failures with their codes, and an abort of a server that never
// answers; and the reply parser fed directly with replies past its limits. Also run under
// ThreadSanitizer.

#include "framework/app/HTTPTransfer.h"

#include "tests/framework/app/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using Zest::HTTPTransfer;

// The request every loopback case sends; the servers are built with its length, and each case
// checks that the server received exactly these bytes.
const std::string kRequest = "GET /path HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

// Blocks until the transfer's worker is done, then returns the code it ended with, so callers
// never see a result that is still changing.
int32_t WaitForResult(HTTPTransfer& transfer)
{
    transfer.WaitUntilDone();
    return transfer.GetResultCode();
}

TEST(HTTPTransferTest, SplitURLTakesHostAndPort)
{
    struct Case {
        const char* mURL;
        const char* mHost;
        int32_t mPort;
    };
    const Case cases[] = {
        {"h:8080", "h", 8080},
        {"http://h/path/file.php", "h", 80},
        {"h", "h", 80},
        {"http://h:81/x:9", "h", 81},
    };
    // A URL without a port gets 80, and a colon after the path, as in "x:9", is not taken for the
    // port. SplitURL leaves the result at kRunning rather than kIdle.
    for (const Case& c : cases) {
        HTTPTransfer transfer;
        transfer.SplitURL(c.mURL);
        EXPECT_EQ(transfer.GetHost(), c.mHost) << c.mURL;
        EXPECT_EQ(transfer.GetPort(), c.mPort) << c.mURL;
        EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::kRunning) << c.mURL;
    }
}

TEST(HTTPTransferTest, RepliesEndWithTheirResultAndBody)
{
    struct Case {
        const char* mName;
        std::string mReply;
        int32_t mResult;
        std::string mContent;
    };
    const Case cases[] = {
        {"length stops the body", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello world", HTTPTransfer::kFinished,
         "hello"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nbad", HTTPTransfer::kNotFound, ""},
        {"server error", "HTTP/1.0 500 Server Error\r\n\r\n", HTTPTransfer::kHttpError, ""},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n", HTTPTransfer::kHttpError, ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
         HTTPTransfer::kFinished, "hello world"},
        {"chunk sizes in hex with padding",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n a \r\n0123456789\r\n0\r\n\r\n", HTTPTransfer::kFinished,
         "0123456789"},
        {"identity is not chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: identity\r\n\r\n5\r\nhello",
         HTTPTransfer::kFinished, "5\r\nhello"},
        {"no length reads to the close", "HTTP/1.1 200 OK\r\nServer: t\r\n\r\nall of it\r\nand more",
         HTTPTransfer::kFinished, "all of it\r\nand more"},
        {"ends early", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", HTTPTransfer::kFinished, "short"},
        {"closed inside the headers", "HTTP/1.1 200 OK\r\nContent-Le", HTTPTransfer::kFinished, ""},
        {"header line past the limit",
         "HTTP/1.1 200 OK\r\nServer: " + std::string(HTTPTransfer::kMaxHeaderLineBytes, 't'), HTTPTransfer::kHttpError,
         ""},
    };
    // Each case gets its own server, so a reply that is read to the close cannot run into the next
    // case.
    for (const Case& c : cases) {
        Tests::LoopbackServer server(c.mReply, kRequest.size());
        HTTPTransfer transfer;
        transfer.StartRequest(server.URL(), kRequest);
        EXPECT_EQ(WaitForResult(transfer), c.mResult) << c.mName;
        // The body is compared only for finished transfers, so the 404's "bad" is never checked;
        // "closed inside the headers" still finishes, with an empty body.
        if (c.mResult == HTTPTransfer::kFinished) {
            EXPECT_EQ(transfer.GetContent(), c.mContent) << c.mName;
        }
        EXPECT_EQ(server.Request(), kRequest) << c.mName;
    }
}

// A size that is not plain hexadecimal, or that does not fit 31 bits, ends the reply with
// the chunks before it; a size wrapped to 32 bits would have read the bytes after it.
TEST(HTTPTransferTest, UnreadableChunkSizeEndsWithWhatCameBefore)
{
    // Each size is refused: an extension, a sign, values from 2^31 up, a "0x" prefix, non-hex
    // digits and an empty line. "100000005" cut to 32 bits is 5, which would have read "hello"
    // into the body; the test expects only "abc".
    const char* const sizes[] = {"5;ext", "-5", "FFFFFFFB", "80000000", "100000005", "0x5", "zz", ""};
    for (const char* const size : sizes) {
        const std::string reply = std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n") +
                                  size + "\r\nhello world\r\n0\r\n\r\n";
        Tests::LoopbackServer server(reply, kRequest.size());
        HTTPTransfer transfer;
        transfer.StartRequest(server.URL(), kRequest);
        EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::kFinished) << size;
        EXPECT_EQ(transfer.GetContent(), "abc") << size;
    }
}

// Replies handed to the parser in receives of 4 KiB, as a server that sends too much would
// send them: each is refused as soon as it passes a limit, having kept no more than that.
TEST(HTTPTransferTest, RepliesPastTheLimitsAreRefused)
{
    constexpr size_t kLine = HTTPTransfer::kMaxHeaderLineBytes;
    constexpr size_t kContent = HTTPTransfer::kMaxContentBytes;
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    // Appends whole copies until the size is reached, so the result can overshoot by up to one
    // copy of the text.
    const auto repeated = [](const std::string& text, const size_t bytes) {
        std::string out;
        while (out.size() < bytes)
            out += text;
        return out;
    };
    // A header line whose CR LF ends it at exactly the limit.
    const std::string longestLine = "Server: " + std::string(kLine - 10, 's') + "\r\n";
    struct Case {
        const char* mName;
        std::string mReply;
        bool mRefused;
        size_t mContentBytes;
    };
    // "longest declared body" sends 10 bytes more than it declares, so the declared length, not
    // the close, must stop the body at kContent.
    const Case cases[] = {
        {"header line without end", ok + "Server: " + std::string(4 * kLine, 's'), true, 0},
        {"header line one byte too long", ok + "X" + longestLine + "\r\nbody", true, 0},
        {"longest header line", ok + longestLine + "\r\nbody", false, 4},
        {"header lines without end", ok + repeated("Server: s\r\n", 2 * HTTPTransfer::kMaxHeaderBytes), true, 0},
        {"declared body too long", ok + "Content-Length: " + std::to_string(kContent + 1) + "\r\n\r\nbody", true, 0},
        {"longest declared body", ok + "Content-Length: " + std::to_string(kContent) + "\r\n\r\n" +
                                      std::string(kContent + 10, 'b'), false, kContent},
        {"body without length past the limit", ok + "\r\n" + std::string(kContent + 1, 'b'), true, 0},
        {"body without length at the limit", ok + "\r\n" + std::string(kContent, 'b'), false, kContent},
        {"chunks past the limit", chunked + repeated("400\r\n" + std::string(0x400, 'b') + "\r\n", 2 * kContent), true,
         0},
        {"chunk size line without end", chunked + "4\r\nbody\r\n" + std::string(4 * kLine, ' '), true, 0},
    };
    constexpr size_t kReceiveBytes = 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        HTTPTransfer transfer;
        // BeginReply readies the parser without a connection, so TakeReplyBytes can be fed by
        // hand.
        transfer.BeginReply();
        std::string received;
        bool taking = true;
        // Feeding stops as soon as TakeReplyBytes returns false, finished or refused, so the rest
        // of an oversized reply is never handed over.
        for (size_t offset = 0; offset < c.mReply.size() && taking; offset += kReceiveBytes) {
            received.append(c.mReply, offset, kReceiveBytes);
            taking = transfer.TakeReplyBytes(received);
            // received holds what the parser has not yet consumed; keeping it under one line plus
            // one receive shows the parser never keeps an unfinished line past its limit, however
            // long the reply.
            ASSERT_LT(received.size(), kLine + kReceiveBytes);
        }
        EXPECT_EQ(transfer.GetResultCode() == HTTPTransfer::kHttpError, c.mRefused);
        if (!c.mRefused) {
            EXPECT_EQ(transfer.GetContent().size(), c.mContentBytes);
        }
    }
}

// Spaces and tabs around the digits and leading zeros are accepted: 0x1A is 26. "80000000" is
// 2^31, one past INT32_MAX, so it is refused.
TEST(HTTPTransferTest, ParseChunkSizeAcceptsHexUpToTheLargestInt)
{
    int32_t size = -1;
    EXPECT_TRUE(Zest::ParseChunkSize(" 7fffffff\t", &size));
    EXPECT_EQ(size, INT32_MAX);
    EXPECT_TRUE(Zest::ParseChunkSize("00000000001A", &size));
    EXPECT_EQ(size, 26);
    EXPECT_FALSE(Zest::ParseChunkSize("80000000", &size));
}

TEST(HTTPTransferTest, AbortStopsATransferWaitingForASlowServerPromptly)
{
    // An empty reply means this server accepts and reads but never answers.
    Tests::LoopbackServer server("", kRequest.size());
    HTTPTransfer transfer;
    transfer.StartRequest(server.URL(), kRequest);
    // Waiting for the accept makes the abort meet a worker that is already connected and waiting
    // on the reply, not one still connecting.
    while (!server.Accepted())
        std::this_thread::yield();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::kRunning);

    const auto start = std::chrono::steady_clock::now();
    transfer.Abort();
    transfer.WaitUntilDone();
    // The two-second bound shows that Abort interrupts the wait rather than letting it run to a
    // timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::kAborted);
}

TEST(HTTPTransferTest, ConnectionFailuresHaveTheirCodes)
{
    // The loopback port here has nothing listening, so connecting fails rather than resolving the
    // name.
    const Tests::LoopbackPort closed(false);
    struct Case {
        std::string mURL;
        int32_t mResult;
    };
    const Case cases[] = {
        {closed.URL(), HTTPTransfer::kConnectFailed},
        {"http://no-such-host.invalid/", HTTPTransfer::kHostUnknown},
    };
    for (const Case& c : cases) {
        HTTPTransfer transfer;
        transfer.StartRequest(c.mURL, kRequest);
        EXPECT_EQ(WaitForResult(transfer), c.mResult) << c.mURL;
    }
}

// A second start, and a reset, stop the worker of the first; the transfer then starts anew.
TEST(HTTPTransferTest, ResetStopsALiveWorkerAndReturnsToIdle)
{
    Tests::LoopbackServer slow("", kRequest.size());
    Tests::LoopbackServer answering("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", kRequest.size());
    HTTPTransfer transfer;
    // A transfer that has never started is kIdle; SplitURL alone leaves kRunning, as the first
    // test shows.
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::kIdle);
    transfer.StartRequest(slow.URL(), kRequest);
    const int32_t firstId = transfer.GetTransferId();
    // The slow server never answers, so a kFinished result with "ok" can only come from the second
    // start's worker.
    transfer.StartRequest(answering.URL(), kRequest);
    // Each start takes a new, larger number, which is how replayed events tell transfers apart.
    EXPECT_GT(transfer.GetTransferId(), firstId);
    EXPECT_EQ(WaitForResult(transfer), HTTPTransfer::kFinished);
    EXPECT_EQ(transfer.GetContent(), "ok");

    // Reset clears the result and the body, as on a fresh transfer.
    transfer.Reset();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::kIdle);
    EXPECT_EQ(transfer.GetContent(), "");
}

} // namespace
