#pragma once
// An HTTP server on 127.0.0.1 for the transfer's tests: it accepts one connection on a
// thread of its own, reads the request (as many bytes as the test says it holds), sends the
// scripted reply in small pieces, so that the client sees lines and chunks split across
// receives, and closes. A server without a reply holds the connection open until it is
// destroyed, as a slow server would.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Tests {

// A socket bound to a free loopback port; it listens only when asked, so that without it a
// connection to the port is refused.
class LoopbackPort {
public:
    explicit LoopbackPort(const bool listening)
    {
        mSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_GE(mSocket, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        socklen_t length = sizeof(address);
        EXPECT_EQ(getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length), 0);
        mPort = ntohs(address.sin_port);
        if (listening) {
            EXPECT_EQ(listen(mSocket, 1), 0);
        }
    }
    ~LoopbackPort() { close(mSocket); }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    int Socket() const { return mSocket; }
    int Port() const { return mPort; }
    std::string URL() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/path"; }

private:
    int mSocket = -1;
    int mPort = 0;
};

class LoopbackServer {
public:
    static constexpr size_t kPieceBytes = 3;

    // An empty reply holds the connection until the server is destroyed. A held reply waits
    // for ReleaseReply, so that the client can be seen waiting for it.
    LoopbackServer(std::string reply, const size_t requestBytes, const bool held = false)
        : mReply(std::move(reply)), mRequestBytes(requestBytes), mHeld(held), mThread([this] { Serve(); })
    {
    }
    ~LoopbackServer()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string URL() const { return mPort.URL(); }
    void ReleaseReply() { mHeld = false; }
    bool Accepted() const { return mAccepted; }
    // What the server received; waits until it has sent its reply and closed.
    std::string Request()
    {
        mThread.join();
        return mRequest;
    }

private:
    // Waits for the socket in slices, so that the server notices mStop.
    bool WaitFor(const int socket, const short events) const
    {
        pollfd entry{socket, events, 0};
        while (!mStop) {
            if (poll(&entry, 1, 10) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        if (!WaitFor(mPort.Socket(), POLLIN))
            return;
        const int client = accept4(mPort.Socket(), nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(client, 0);
        mAccepted = true;
        const int noDelay = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
        while (mRequest.size() < mRequestBytes && WaitFor(client, POLLIN)) {
            char bytes[4096];
            const ssize_t count = recv(client, bytes, sizeof(bytes), 0);
            if (count <= 0)
                break;
            mRequest.append(bytes, static_cast<size_t>(count));
        }
        while (mHeld && !mStop)
            std::this_thread::yield();
        for (size_t sent = 0; sent < mReply.size(); sent += kPieceBytes) {
            const std::string piece = mReply.substr(sent, kPieceBytes);
            if (send(client, piece.data(), piece.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(piece.size()))
                break;
        }
        if (mReply.empty())
            WaitFor(client, 0);
        close(client);
    }

    const LoopbackPort mPort{true};
    const std::string mReply;
    const size_t mRequestBytes;
    std::string mRequest;
    std::atomic<bool> mAccepted = false;
    std::atomic<bool> mStop = false;
    std::atomic<bool> mHeld;
    std::thread mThread;
};

} // namespace Tests
