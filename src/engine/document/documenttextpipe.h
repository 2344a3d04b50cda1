#pragma once
// Carries a document's text from the thread that makes it to the thread that writes it, a piece
// at a time, so the text is never held whole. By default the maker never waits for the writer: a
// piece is queued and the maker goes on. While the disk keeps up, only a piece or two is ever
// queued; a slow disk makes the queue grow, never the maker stop (the maker is the GUI thread).
// A pipe given a bound makes the maker wait while that much is queued, for a maker that may wait
// and must not hold more than the bound.
#include "engine/document/documentsavefile.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class DocumentTextPipe {
public:
    static constexpr size_t kUnbounded = 0;
    explicit DocumentTextPipe(size_t maxQueuedBytes = kUnbounded) : m_maxQueuedBytes(maxQueuedBytes) {}

    // ---- the maker's side
    // Queues a copy of the piece; dropped once the writer has stopped reading. With a bound, first
    // waits until less than the bound is queued.
    void put(std::string_view piece);
    // The text is whole: the writer may commit it once everything queued is written.
    void finish();
    // The text will not be finished (making it failed): nothing may be committed.
    void abandon();

    // ---- the writer's side
    // Hands every piece to `sink`, in order, as it comes, until the maker finishes or abandons
    // the text; true when it was finished. Pieces after the sink has refused one are taken
    // and dropped, so the queue never grows behind a failed write.
    bool drain(const DocumentContentSink& sink);
    // The writer gives up before reading (the file can't be written): later pieces are dropped.
    void stopReading();

    // The most bytes that were queued at once, for tests and measurements.
    size_t peakQueuedBytes() const;

private:
    enum class State { Open, Finished, Abandoned };

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::condition_variable m_taken; // the writer took a piece or stopped reading
    std::deque<std::string> m_pieces;
    std::vector<std::string> m_spare; // written pieces' buffers, used again
    State m_state = State::Open;
    bool m_reading = true;
    size_t m_queuedBytes = 0;
    size_t m_peakQueuedBytes = 0;
    const size_t m_maxQueuedBytes;
};
