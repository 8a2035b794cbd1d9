// Frames of an offscreen range encoded as PNG and written on a worker thread while the next frame
// draws. Frames are written in the order they are handed in, each through writeWholeFile; the first
// failed write stops the worker, and an interrupt stops it before its next write.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FrameWriter {
public:
    // Frames of `width` x `height` R, G, B pixels; the worker starts at once.
    FrameWriter(int width, int height);
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // A free buffer of width * height * 3 bytes for the next frame, waiting while every buffer is
    // queued; null once the worker has stopped (a failed write, an interrupt).
    uint8_t* nextBuffer();
    // Hands the buffer from nextBuffer to the worker, to be written to `path`.
    void submit(std::string path);
    // Waits until every frame handed in is written, or, after an interrupt or a failure, until the
    // worker has stopped (a write blocked on a pipe nobody reads is cut short). True when every
    // frame was written.
    bool finish();
    // Frames written so far, in order from the first handed in.
    uint32_t written() const;
    // The reason of a failed write (empty when none failed or an interrupt stopped it).
    const std::string& error() const { return failure; }

private:
    // Two frames wait while a third is read back: the worker always has the next one at hand
    // without holding more than a few frames of memory.
    static constexpr int SLOTS = 3;
    struct Slot {
        std::vector<uint8_t> pixels;
        std::string path;
    };
    void run();
    bool writeSlot(Slot& slot);
    void stopWorker();

    int width, height;
    Slot slots[SLOTS];
    int head = 0;     // the oldest queued slot
    int queued = 0;   // slots handed in and not yet written
    uint32_t done = 0;
    bool closing = false;   // no more frames come
    bool stopped = false;   // the worker has left its loop
    std::string failure;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::thread worker;
};
