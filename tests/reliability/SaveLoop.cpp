// The players' files saved over and over through the game's own stores, in processes the
// kill test has killed at any moment.
//
// A sanitized program takes a few tenths of a second to start, far more than a kill round
// may cost, so this program is started once and starts every save loop as a fresh process
// of its own (a fork, which begins with everything already loaded). It reads commands on
// standard input, one a line:
//
//   start VERSION NAME
//                   starts a save loop, which saves the four files (PlayerFiles.h) with
//                   VERSION, from the file announced as NAME on in their usual order
//                   (profiles, options, scores, settings, profiles...), then each again with
//                   the next version, until it is killed. Before each save it prints
//                   "about NAME VERSION" and after it "done NAME VERSION".
//   kill            kills the save loop with SIGKILL.
//
// When the save loop has ended, by a kill or by itself, the program prints "ended STATUS"
// with its wait status; a kill of a loop that has ended already does nothing. Every line
// goes to standard output in one write of its own, so that a kill never leaves half a line,
// and the save loop's lines all come before the "ended" line of its end. Whoever reads them
// knows at any moment which version each file may hold. A save loop whose save fails prints
// why on standard error and ends with status 1. At the end of its input the program kills
// a save loop still running and ends with status 0; a command it cannot take or carry out
// ends it with status 2.

#include "tests/reliability/PlayerFiles.h"

#include "platform/win32/UniqueFd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int kBadCommand = 2;

// One line in one write. False when the reader is gone.
bool WriteLine(const std::string& line)
{
    const std::string text = line + "\n";
    ssize_t written = 0;
    do {
        written = ::write(STDOUT_FILENO, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(text.size());
}

bool Announce(const char* const event, const Tests::PlayerFile file, const int32_t version)
{
    return WriteLine(std::string(event) + " " + Tests::AnnouncedName(file) + " " + std::to_string(version));
}

// Runs in the save loop's process; returns only when a save or an announcement failed.
int SaveUntilKilled(int32_t version, const size_t firstFile)
{
    try {
        Tests::PlayerFiles files;
        for (;; ++version) {
            for (size_t i = 0; i < Tests::kPlayerFiles.size(); ++i) {
                const Tests::PlayerFile file = Tests::kPlayerFiles[(firstFile + i) % Tests::kPlayerFiles.size()];
                if (!Announce("about", file, version))
                    return 1;
                if (!files.Save(file, version)) {
                    std::fprintf(stderr, "save_loop: saving %s version %d failed\n", Tests::AnnouncedName(file),
                                 version);
                    return 1;
                }
                if (!Announce("done", file, version))
                    return 1;
            }
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "save_loop: %s\n", failure.what());
        return 1;
    }
}

// "VERSION NAME": a version from 1 and the index of the file announced as NAME.
bool ParseStart(const std::string_view arguments, int32_t* const version, size_t* const firstFile)
{
    const size_t space = arguments.find(' ');
    if (space == std::string_view::npos)
        return false;
    const std::string_view number = arguments.substr(0, space);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), *version);
    const std::optional<Tests::PlayerFile> file = Tests::FindAnnouncedName(arguments.substr(space + 1));
    if (error != std::errc() || end != number.data() + number.size() || *version < 1 || !file)
        return false;
    *firstFile = static_cast<size_t>(*file);
    return true;
}

// The save loop running now, if any, with a descriptor that becomes readable when it ends.
class RunningLoop {
public:
    ~RunningLoop()
    {
        if (Running()) {
            Kill();
            Wait();
        }
    }

    bool Running() const { return mPid > 0; }
    int EndFd() const { return mEnd.Get(); }

    // False when the process could not be made.
    bool Start(const int32_t version, const size_t firstFile)
    {
        // The loop's process holds the only write end of a pipe, which the kernel closes
        // when the process ends, by a kill or by itself: the read end then reports a hang-up.
        // Any kernel does that, where a pidfd needs Linux 5.3.
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return false;
        Win32::UniqueFd readEnd(ends[0]);
        const Win32::UniqueFd writeEnd(ends[1]);
        mPid = ::fork();
        if (mPid == 0) {
            // The process ends without the exit work of the program it was forked from.
            ::_exit(SaveUntilKilled(version, firstFile));
        }
        if (mPid < 0)
            return false;
        mEnd = std::move(readEnd);
        return true;
    }

    void Kill() const { ::kill(mPid, SIGKILL); }

    // Waits for the ended loop and announces its status.
    bool ReportEnd() { return WriteLine("ended " + std::to_string(Wait())); }

private:
    int Wait()
    {
        int status = 0;
        while (::waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
        mPid = -1;
        mEnd.Close();
        return status;
    }

    pid_t mPid = -1;
    Win32::UniqueFd mEnd;
};

// Carries out one command; false when it is not one.
bool RunCommand(const std::string& command, RunningLoop& loop)
{
    constexpr std::string_view kStart = "start ";
    int32_t version = 0;
    size_t firstFile = 0;
    if (command.rfind(kStart, 0) == 0 &&
        ParseStart(std::string_view(command).substr(kStart.size()), &version, &firstFile)) {
        if (loop.Running())
            return false;
        if (!loop.Start(version, firstFile)) {
            std::perror("save_loop: starting a save loop");
            return false;
        }
        return true;
    }
    if (command == "kill") {
        if (loop.Running())
            loop.Kill();
        return true;
    }
    return false;
}

} // namespace

int main()
{
    RunningLoop loop;
    std::string input;
    while (true) {
        pollfd events[2] = {{STDIN_FILENO, POLLIN, 0}, {loop.EndFd(), POLLIN, 0}};
        if (::poll(events, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            std::perror("save_loop: poll");
            return 1;
        }
        if (events[1].revents != 0 && !loop.ReportEnd())
            return 1;
        if (events[0].revents == 0)
            continue;
        char chunk[256];
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof(chunk));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return 0;
        input.append(chunk, static_cast<size_t>(count));
        for (size_t lineEnd = input.find('\n'); lineEnd != std::string::npos; lineEnd = input.find('\n')) {
            const std::string command = input.substr(0, lineEnd);
            input.erase(0, lineEnd + 1);
            if (!RunCommand(command, loop)) {
                std::fprintf(stderr, "save_loop: cannot carry out \"%s\"\n", command.c_str());
                return kBadCommand;
            }
        }
    }
}
