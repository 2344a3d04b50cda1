/*
 * Passes text between two threads through one queue under a single mutex. put() copies a piece
 * into a recycled buffer and queues it; drain() takes it out, runs the sink with the mutex
 * released and gives the buffer back. m_changed wakes drain(), m_taken a put() waiting for room.
 * Unless finish() or abandon() follows the last piece, drain() waits forever.
 */
#include "engine/document/documenttextpipe.h"

#include <algorithm>
#include <utility>

namespace {

// Buffers kept for reuse; more are freed as they come back.
constexpr size_t kSpareBuffers = 4;

}

void DocumentTextPipe::put(std::string_view piece)
{
    if (piece.empty())
        return;
    std::string buffer;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The bound is tested before the piece is added, so the queue can pass it: with a bound of
        // 10 and 9 queued, a piece of 5 makes 14.
        if (m_maxQueuedBytes != kUnbounded)
            m_taken.wait(lock, [this] { return !m_reading || m_queuedBytes < m_maxQueuedBytes; });
        if (!m_reading || m_state != State::Open)
            return;
        if (!m_spare.empty()) {
            buffer = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    // The copy is made outside the lock, so the writer is never held up by it.
    buffer.assign(piece);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // stopReading() may have emptied the queue during the copy, so the flag is tested again.
        if (!m_reading)
            return;
        m_queuedBytes += buffer.size();
        m_peakQueuedBytes = std::max(m_peakQueuedBytes, m_queuedBytes);
        m_pieces.push_back(std::move(buffer));
    }
    m_changed.notify_one();
}

void DocumentTextPipe::finish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A text already abandoned stays abandoned.
        if (m_state == State::Open)
            m_state = State::Finished;
    }
    m_changed.notify_one();
}

void DocumentTextPipe::abandon()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = State::Abandoned;
    }
    m_changed.notify_one();
}

void DocumentTextPipe::stopReading()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reading = false;
        m_pieces.clear();
        m_queuedBytes = 0;
    }
    m_taken.notify_all();
}

bool DocumentTextPipe::drain(const DocumentContentSink& sink)
{
    bool accepted = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_pieces.empty() || m_state != State::Open; });
        // Tested before the queue, so pieces still waiting are discarded, not written.
        if (m_state == State::Abandoned) {
            m_pieces.clear();
            m_queuedBytes = 0;
            m_taken.notify_all();
            return false;
        }
        if (m_pieces.empty())
            return true; // finished, and all of it handed over
        std::string piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        m_queuedBytes -= piece.size();
        lock.unlock();
        m_taken.notify_all();
        // A refusal does not change the result: drain() still returns true after finish().
        if (accepted)
            accepted = sink(piece);
        lock.lock();
        if (m_spare.size() < kSpareBuffers) {
            piece.clear();
            m_spare.push_back(std::move(piece));
        }
    }
}

size_t DocumentTextPipe::peakQueuedBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peakQueuedBytes;
}
