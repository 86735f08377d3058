// The transfer's results in the demo stream: a recording keeps each change of the result
// with the transfer's number and body, and a replay takes the recorded answers of its own
// transfer without opening a connection.

#include "framework/app/HTTPTransfer.h"

#include "framework/app/DemoEventCodes.h"
#include "framework/app/common/Buffer.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Zest::HTTPTransfer;

// One result event: header (4 bits gap, system kind, 5-bit code), number, result, body.
struct HttpEvent {
    int32_t mTransferId;
    int32_t mResult;
    std::string mContent;

    bool operator==(const HttpEvent&) const = default;
};

void PrintTo(const HttpEvent& event, std::ostream* out)
{
    *out << "{" << event.mTransferId << ", " << event.mResult << ", \"" << event.mContent << "\"}";
}

// The events of a stream recorded within its first update.
std::vector<HttpEvent> ReadHttpEvents(Zest::Buffer stream)
{
    std::vector<HttpEvent> events;
    stream.RewindRead();
    while (stream.GetBitsLeft() >= 10) {
        EXPECT_EQ(stream.ReadBits(4, false), 0);
        EXPECT_EQ(stream.ReadBits(1, false), 0);
        EXPECT_EQ(stream.ReadBits(5, false), Zest::kDemoHttpResult);
        HttpEvent event;
        event.mTransferId = stream.ReadLong();
        event.mResult = stream.ReadByte();
        event.mContent = stream.ReadString();
        events.push_back(event);
    }
    return events;
}

Zest::Buffer WriteHttpEvents(const std::vector<HttpEvent>& events)
{
    Zest::Buffer stream;
    for (const HttpEvent& event : events) {
        stream.WriteBits(0, 4);
        stream.WriteBits(0, 1);
        stream.WriteBits(Zest::kDemoHttpResult, 5);
        stream.WriteLong(event.mTransferId);
        stream.WriteByte(static_cast<uint8_t>(event.mResult));
        stream.WriteString(event.mContent);
    }
    return stream;
}

using HTTPTransferDemoTest = Tests::AppTest;

TEST_F(HTTPTransferDemoTest, RecordingKeepsTheRunningAndTheFinalResult)
{
    Tests::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody", 1, true);
    Tests::TestApp recorder;
    recorder.mRecordingDemo = true;
    HTTPTransfer transfer;
    transfer.StartRequest(server.URL(), "GET / HTTP/1.0\r\n\r\n");
    // The reply is held, so the transfer is seen running first, however slow this thread is.
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::kRunning);
    server.ReleaseReply();
    while (transfer.GetResultCode() == HTTPTransfer::kRunning)
        std::this_thread::yield();
    // Polling an unchanged result writes nothing more.
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::kFinished);

    const int32_t id = transfer.GetTransferId();
    const std::vector<HttpEvent> expected = {{id, HTTPTransfer::kRunning, ""}, {id, HTTPTransfer::kFinished, "body"}};
    EXPECT_EQ(ReadHttpEvents(recorder.mDemoBuffer), expected);
}

// Each transfer takes only the events of its number; one for another transfer waits for it.
TEST_F(HTTPTransferDemoTest, ReplayAnswersEachTransferFromItsOwnEventsWithoutAConnection)
{
    Tests::TestApp player;
    player.mPlayingDemo = true;
    // A worker would fail to resolve this name; the replay must not start one.
    HTTPTransfer first;
    HTTPTransfer second;
    first.StartRequest("http://no-such-host.invalid/", "GET / HTTP/1.0\r\n\r\n");
    second.StartRequest("http://no-such-host.invalid/", "GET / HTTP/1.0\r\n\r\n");
    const int32_t firstId = first.GetTransferId();
    const int32_t secondId = second.GetTransferId();
    const Zest::Buffer stream = WriteHttpEvents({{secondId, HTTPTransfer::kNotFound, ""},
                                                 {firstId, HTTPTransfer::kRunning, ""},
                                                 {firstId, HTTPTransfer::kFinished, "recorded body"}});
    player.mDemoBuffer.SetData(stream.GetDataPtr(), stream.GetDataLen());
    player.mDemoBuffer.RewindRead();

    EXPECT_EQ(first.GetResultCode(), HTTPTransfer::kRunning);
    EXPECT_EQ(second.GetResultCode(), HTTPTransfer::kNotFound);
    EXPECT_EQ(first.GetResultCode(), HTTPTransfer::kRunning);
    EXPECT_EQ(first.GetResultCode(), HTTPTransfer::kFinished);
    EXPECT_EQ(first.GetContent(), "recorded body");
    // The recorded end ends the transfer: waiting for it returns at once.
    first.WaitUntilDone();
    EXPECT_EQ(second.GetResultCode(), HTTPTransfer::kNotFound);
}

} // namespace
