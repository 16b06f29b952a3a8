#pragma once
// The hand-over between the scanning threads and the caller. The files are cut into chunks
// of whole lines, numbered in file order; the threads claim them in order, each fills the
// slot of its chunk with the chunk's found lines, formatted, and the caller takes the slots
// in order. One lock guards the claims and the hand-over.
//
// Memory stays bounded whatever the files and their hits: a chunk whose lines are expected
// to be many claims a whole buffer, of which there are only so many; the others hold a few
// lines in little room, so where hits are rare the claims reach far ahead of the caller, and
// a thread put aside for a while holds up no other. A chunk whose lines outgrow its room
// takes a whole buffer, and one whose lines fill it waits until the caller took them.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "scan/parallel_scan.h"

namespace scan {

// How the scan's memory is shared out.
struct ScanBudget {
    unsigned threads = 1;
    std::size_t bufferRoom = 0;  // a whole buffer: its hand-over size, or one line where that is more
    std::size_t buffers = 1;     // the whole buffers the chunks may hold together
    std::size_t fewLines = 0;    // what a chunk without one may hold
};
ScanBudget scanBudget(const ParallelScanOptions& options, std::size_t termSize);

// Lines [begin, end) of a file.
struct Chunk {
    std::uint64_t number = 0;  // chunks are numbered in file order, then in order in the file
    std::size_t file = 0;
    std::uint64_t begin = 0, end = 0;
    bool last = true;  // the file's last chunk
};

// The slot of chunk number n is slot n modulo the window. While it is Filling, its thread
// alone touches its lines; once Full or Done, the caller takes them, under the lock. Each
// slot has cache lines of its own: its thread writes to it at every line found, and would
// otherwise slow down the threads of the slots beside it.
struct alignas(128) Slot {
    enum class State { Free, Filling, Full, Done };
    State state = State::Free;
    bool lastOfFile = false;
    bool whole = false;        // it holds a whole buffer; otherwise its lines are few
    std::uint64_t length = 0;  // the chunk's bytes in its file
    std::string bytes;         // the formatted lines not yet taken
    std::uint64_t lines = 0, cutLines = 0;
    bool marked = false;  // the end-of-text mark ended the file's text in this chunk
    std::exception_ptr error;
};

// How a thread's chunk ended.
struct Ended {
    std::uint64_t number = 0;
    bool marked = false;
    std::exception_ptr error;
};

// What the caller took from a slot.
struct Taken {
    std::string bytes;
    bool whole = false;  // `bytes` is a whole buffer, given back at the next take
    std::uint64_t lines = 0, cutLines = 0;
    bool done = false;  // the chunk is over; otherwise more of its lines follow
    bool lastOfFile = false, marked = false;
    std::exception_ptr error;
};

class ChunkWindow {
public:
    ChunkWindow(const std::vector<ScannedFile>& files, const ParallelScanOptions& options, const ScanBudget& budget);

    Slot& slotOf(std::uint64_t number) { return slots_[number % slots_.size()]; }
    bool enoughFormatted() const { return enoughFormatted_.load(std::memory_order_relaxed); }
    void setEnoughFormatted() { enoughFormatted_ = true; }

    // Ends the thread's chunk, if it had one; then the next chunk in order, once it may be
    // claimed; none when all are claimed or the scan is stopped.
    std::optional<Chunk> claim(const std::optional<Ended>& ended);
    // Makes room in the chunk's slot for a found line of that many bytes. False when the
    // scan is stopped.
    bool roomFor(std::uint64_t number, Slot& slot, std::size_t lineBytes);
    // Gives back the buffers of the slots taken before; then takes the slots ready in order,
    // once there is one: those done, and a full one after them.
    void take(std::vector<Taken>& run);
    void stop();

private:
    bool allCut() const { return nextFile_ == sizes_.size(); }
    bool claimable() const;
    bool manyExpected() const;
    void giveBuffer(Slot& slot);
    void giveSpare(Slot& slot);
    std::size_t giveBack(std::vector<Taken>& run, std::vector<std::string>& letGo);
    bool handOver(std::uint64_t number);
    Chunk cutNext();
    std::uint64_t chunkLength() const;

    const ParallelScanOptions& options_;
    const ScanBudget budget_;
    std::vector<std::uint64_t> sizes_;  // of the files, to cut them
    std::vector<Slot> slots_;
    std::mutex mutex_;
    // Threads wait on it to claim a chunk.
    std::condition_variable forClaim_;
    // The caller waits on it for the slot taken next to be full or done; a thread for the
    // caller to take its full slot, or for a whole buffer.
    std::condition_variable forTaking_;
    std::uint64_t next_ = 0;  // the number of the next chunk to claim
    std::uint64_t head_ = 0;  // the number of the chunk the caller takes next
    std::size_t nextFile_ = 0;    // the file chunks are cut from
    std::uint64_t nextByte_ = 0;  // where in it the next chunk begins
    std::size_t buffersOut_ = 0;  // the whole buffers of the slots and of the caller
    std::vector<std::string> spares_;  // whole buffers the caller gave back, for the slots
    std::uint64_t scannedBytes_ = 0, formattedBytes_ = 0;  // of the chunks taken
    std::atomic<bool> enoughFormatted_ = false;  // the caller holds all the formatted lines it keeps
    bool stopped_ = false;
};

}  // namespace scan
