#include "app/frame_writer.h"

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include "platform/file_write.h"
#include "platform/image_write.h"
#include "platform/interrupt.h"

namespace {

// How often a waiting thread looks for an interrupt: a signal handler cannot wake a condition
// variable.
constexpr auto POLL = std::chrono::milliseconds(20);

}  // namespace

FrameWriter::FrameWriter(int w, int h) : width(w), height(h) {
    for (Slot& s : slots) s.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    worker = std::thread([this] { run(); });
}

FrameWriter::~FrameWriter() { finish(); }

uint8_t* FrameWriter::nextBuffer() {
    std::unique_lock<std::mutex> guard(lock);
    while (!stopped && queued == SLOTS && !os::interruptSignal()) changed.wait_for(guard, POLL);
    if (stopped || os::interruptSignal()) return nullptr;
    return slots[(head + queued) % SLOTS].pixels.data();
}

void FrameWriter::submit(std::string path) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        slots[(head + queued) % SLOTS].path = std::move(path);
        ++queued;
    }
    changed.notify_all();
}

uint32_t FrameWriter::written() const {
    const std::lock_guard<std::mutex> guard(lock);
    return done;
}

// Encodes and writes one frame as writePng does: an interrupt before the write, or one that cut a
// write short, leaves nothing under the frame's name and is not a failure.
bool FrameWriter::writeSlot(Slot& slot) {
    std::vector<uint8_t> png;
    std::string error = "cannot encode " + slot.path + " as PNG";
    if (os::interruptSignal()) return false;
    if (encodePng(slot.pixels.data(), PngPixels::Rgb, width, height, png)) {
        if (os::interruptSignal()) return false;
        if (writeWholeFile(slot.path, png.data(), png.size(), error)) return true;
        if (os::interruptSignal()) return false;
    }
    const std::lock_guard<std::mutex> guard(lock);
    failure = error;
    return false;
}

void FrameWriter::run() {
    for (;;) {
        Slot* slot = nullptr;
        {
            std::unique_lock<std::mutex> guard(lock);
            while (queued == 0 && !closing && !os::interruptSignal()) changed.wait_for(guard, POLL);
            if (queued > 0 && !os::interruptSignal()) slot = &slots[head];
        }
        const bool ok = slot && writeSlot(*slot);
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (!ok) {
                stopped = true;
                break;
            }
            head = (head + 1) % SLOTS;
            --queued;
            ++done;
        }
        changed.notify_all();
    }
    changed.notify_all();
}

// The worker may sit in an open or a write on a pipe nobody reads, which only a signal delivered
// to its own thread cuts short: the interrupt is passed on until it has left.
void FrameWriter::stopWorker() {
    std::unique_lock<std::mutex> guard(lock);
    while (!stopped) {
        const int signal = os::interruptSignal();
        if (signal != 0) pthread_kill(worker.native_handle(), signal);
        changed.wait_for(guard, POLL);
    }
}

bool FrameWriter::finish() {
    if (!worker.joinable()) return failure.empty() && !os::interruptSignal();
    {
        const std::lock_guard<std::mutex> guard(lock);
        closing = true;
    }
    changed.notify_all();
    stopWorker();
    worker.join();
    const std::lock_guard<std::mutex> guard(lock);
    return queued == 0 && failure.empty() && !os::interruptSignal();
}
