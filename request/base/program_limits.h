#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// Every time and size limit of the program, each with the reason it has this value.
namespace limits {

// How long establishing a TCP connection may take before the exchange fails, every address of
// the host tried included.
inline constexpr std::chrono::milliseconds kConnectTimeout{3000};

// A host's next address is tried when the one before it fails, or when it has not answered
// within this (RFC 8305's connection attempt delay); the earlier attempts go on meanwhile.
inline constexpr std::chrono::milliseconds kConnectAttemptDelay{250};

// The response head is read in blocks of this size.
inline constexpr std::size_t kReadBlockSize = 4096;

// Once the head is read, body bytes come in blocks this large. The size can no longer be seen
// in the result (a length is never read past), and every read is a system call.
inline constexpr std::size_t kBodyReadBlockSize = 256 * 1024;

// Chunks from this size on are read straight into the body, with a small block for the framing
// between them (which brings a little of the next chunk too); smaller ones come many to a block,
// since every read is a system call.
inline constexpr std::uint64_t kDirectChunkSize = 16 * 1024;

// A chunk size above this fails the exchange ("Chunk too big"): 2^60 - 1.
inline constexpr std::uint64_t kMaxChunkSize = (std::uint64_t{1} << 60) - 1;

// The exchange blocks the window, so a server must not hold it for ever. A TLS handshake is
// a few small messages; 30 s covers a slow network many times over.
inline constexpr std::chrono::milliseconds kTlsHandshakeTimeout{30000};

// Silence while sending or while waiting for or reading the answer: long enough for a server
// that computes before it answers, short enough that a dead peer frees the window.
inline constexpr std::chrono::milliseconds kSilenceLimit{30000};

// A server dripping a byte now and then never falls silent; an answer that brings fewer than
// kSlowAnswerMinimum bytes in kSlowAnswerWindow is given up. Any real network moves 1 KB a minute.
inline constexpr std::chrono::milliseconds kSlowAnswerWindow{60000};
inline constexpr std::size_t kSlowAnswerMinimum = 1024;

// A waiting exchange looks up this often, so that a cancel takes effect at once and the window
// that waits on it keeps painting.
inline constexpr std::chrono::milliseconds kProgressTick{20};

// Exchanges that end within this show no progress text at all; longer ones show it and renew it
// at this interval.
inline constexpr std::chrono::milliseconds kProgressDelay{500};
inline constexpr std::chrono::milliseconds kProgressInterval{250};

// Content-Length comes from the server: memory is reserved up front for at most this much,
// so a lying header cannot claim memory before bytes arrive; beyond it the buffer grows.
inline constexpr std::int64_t kMaxBodyReservation = std::int64_t{256} << 20;

// Body buffers from this size on ask for transparent huge pages: first touch of fresh 4 KiB
// pages caps download speed far below the network's. At this size glibc gives every block a
// mapping of its own, which the advice must cover whole.
inline constexpr std::int64_t kHugePageBufferSize = std::int64_t{32} << 20;

// A JSON parse that someone waits on reports its progress (and may be stopped) each time it has
// read this much further: a few milliseconds of parsing even for the costliest texts.
inline constexpr std::size_t kJsonWatchStep = std::size_t{256} << 10;

// A JSON parse that follows a body while it arrives waits for this much more at a time (or the end):
// a few milliseconds of arriving, and of parsing.
inline constexpr std::size_t kArrivingParseStep = std::size_t{4} << 20;

// JSON: an object key is kept to this many bytes; longer keys are cut, and duplicates are
// found on the kept bytes.
inline constexpr std::size_t kJsonKeyLength = 255;

// JSON tree: a label is drawn from at most this many bytes. A row shows about 100 characters,
// and Qt lays out the whole text it is handed on every paint (about 1 s per MB).
inline constexpr std::size_t kJsonLabelDrawBytes = 4000;

// JSON tree: a label's tooltip shows at most this many bytes of it, in lines of
// kJsonLabelTipLineChars characters, so a tooltip stays a box on the screen.
inline constexpr std::size_t kJsonLabelTipBytes = 2000;
inline constexpr int kJsonLabelTipLineChars = 100;

// JSON tree: the copy key copies a label of at most this many bytes. A copy measures the label,
// then writes it once (about 7 ms a megabyte on a 2-core machine under load), so it blocks the
// window for well under a second; a longer label is refused after measuring this much of it.
inline constexpr std::size_t kJsonLabelCopyBytes = std::size_t{64} << 20;

} // namespace limits
