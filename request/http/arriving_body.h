#pragma once

#include "base/body_buffer.h"

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>

class ArrivingBodyReader;

// One answer's body, from its first byte until the last of its holders lets it go. The client that
// receives it and whatever reads it meanwhile (the tree's parse) hold it jointly, so its bytes cannot
// go while anyone still reads them; the receiver tells how far it has come, and readers wait on that.
//
// The receiver's side is one thread's: it appends, and at the end says whether the body is whole
// (end) or was cut off (drop). Only the bytes committed count: room offered for a read that never
// came back is not part of the body.
//
// Readers on other threads read it through an ArrivingBodyReader, which can be had once the body is
// settled: its room for the whole announced length is reserved, so its bytes no longer move.
class ArrivingBody {
public:
    struct Extent {
        std::size_t size; // the first `size` bytes are there
        bool ended;       // and no more will come
        bool dropped;     // the body was cut off before it was whole: its readers stop
    };

    // Growth never reserves past `capacityLimit` bytes unless a single read needs more; an announced
    // length reserves at most `firstReservation` bytes before its bytes arrive.
    explicit ArrivingBody(std::int64_t capacityLimit = std::numeric_limits<std::int64_t>::max(),
                          std::int64_t firstReservation = limits::kMaxBodyReservation)
        : m_buffer(m_bytes, capacityLimit, firstReservation) {}
    ArrivingBody(const ArrivingBody&) = delete;
    ArrivingBody& operator=(const ArrivingBody&) = delete;

    // The receiver's side.
    // `length` more bytes are announced.
    void expect(std::int64_t length);
    void append(std::string_view bytes);
    // Room for `size` more bytes, to receive into directly; commit() keeps the `received` bytes of it.
    char* room(std::size_t size) { return m_buffer.room(size); }
    void commit(std::size_t received);
    // No more will come: the body is whole (end) or was cut off (drop). Either trims the body to the
    // bytes committed; the first of them counts.
    void end() { close(false); }
    void drop() { close(true); }

    bool settled() const { return m_buffer.settled(); }
    std::int64_t announcedLength() const { return m_announced; }
    // The receiver's own view of how many bytes have come.
    std::int64_t size() const { return m_bytes.size(); }
    const char* bytes() const { return m_bytes.constData(); }
    // The bytes that arrived, shared, not copied; once the body has ended or was dropped.
    QByteArray arrived() const { return m_bytes; }

private:
    friend class ArrivingBodyReader;

    Extent waitFor(std::size_t wanted, const std::atomic<bool>& stop) const;
    void wakeReaders() const;
    void publish(bool ended, bool dropped);
    void close(bool dropped);

    QByteArray m_bytes;
    BodyBuffer m_buffer;
    std::int64_t m_announced = -1;
    bool m_closed = false;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    Extent m_extent{0, false, false};
    // The receiver wakes the readers only once they can go on: waking a parse for every read would
    // cost more than it reads.
    mutable std::size_t m_wanted = std::numeric_limits<std::size_t>::max();
};

// A reader's hold on a settled arriving body, from any thread: its bytes stay where they are while
// the reader holds it, and the reader may read the first `size` of them that waitFor() reports.
class ArrivingBodyReader {
public:
    // `body` must be settled.
    explicit ArrivingBodyReader(std::shared_ptr<const ArrivingBody> body);

    const char* bytes() const { return m_bytes; }
    // Waits until at least `wanted` bytes are there, the body has ended, or `stop` is set; whoever sets
    // `stop` while the reader may wait calls wake() after it, so that the wait sees it.
    ArrivingBody::Extent waitFor(std::size_t wanted, const std::atomic<bool>& stop) const {
        return m_body->waitFor(wanted, stop);
    }
    void wake() const { m_body->wakeReaders(); }
    // The bytes that arrived, shared, not copied; once the body has ended or was dropped.
    QByteArray arrived() const { return m_body->arrived(); }

private:
    std::shared_ptr<const ArrivingBody> m_body;
    const char* m_bytes;
};
