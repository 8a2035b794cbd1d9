// Writing output files: all of a file or none of it, every failure with its reason, and an
// interrupt that ends a write blocked on a pipe instead of waiting on it forever.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_write.h"
#include "platform/interrupt.h"
#include "platform/caught_interrupts.h"

namespace fs = std::filesystem;

namespace {

class FileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vortelle_file_write_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// The file as written, or the errno value of the failure, with nothing left behind by a failure.
TEST_F(FileWriteTest, ANewFileIsWrittenWholeOrRemoved) {
    const std::string bytes(5000, 'v');
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const struct {
        const char* name;
        rlim_t fileSizeLimit;
        int err;
    } cases[] = {
        {"whole", RLIM_INFINITY, 0},
        {"too large", 1000, EFBIG},  // stands for a disk that fills up part-way
        {"missing/in-a-missing-directory", RLIM_INFINITY, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const rlimit limit{c.fileSizeLimit, saved.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const int err = writeNewFile((dir / c.name).string(), bytes.data(), bytes.size());
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_EQ(err, c.err) << c.name << ": " << std::strerror(err);
        if (c.err != 0) {
            EXPECT_FALSE(fs::exists(dir / c.name)) << c.name;
            continue;
        }
        std::ifstream in(dir / c.name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
    std::signal(SIGXFSZ, previousHandler);
}

// A pipe nobody opens blocks the open, one nobody reads blocks the write once it is full. Ctrl-C is
// sent again and again until the writer returns, so a signal that came just before the blocking
// call cannot leave it waiting.
TEST_F(FileWriteTest, AnInterruptEndsAWriteBlockedOnAPipe) {
    const CaughtInterrupts caught;
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<char> data(4 << 20, 'x');  // more than a pipe holds
    for (bool opened : {false, true}) {
        os::clearInterrupt();
        const int reader = opened ? open(pipe.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        std::atomic<bool> done{false};
        const pthread_t writer = pthread_self();
        std::thread ticker([&] {
            while (!done) {
                pthread_kill(writer, SIGINT);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        std::string error;
        const bool written = writeWholeFile(pipe.string(), data.data(), data.size(), error);
        done = true;
        ticker.join();
        EXPECT_FALSE(written) << (opened ? "opened" : "not opened");
        EXPECT_EQ(os::interruptSignal(), SIGINT);
        EXPECT_EQ(error, "cannot write " + pipe.string() + ": Interrupted system call");
        if (reader >= 0) close(reader);
    }
    EXPECT_TRUE(fs::is_fifo(pipe)) << "a pipe is written in place, never replaced";
}

}  // namespace
