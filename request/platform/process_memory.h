#pragma once

// The most memory this process has held at once, in KiB: the peak resident set on POSIX,
// the peak working set on Windows.
long peakResidentKilobytes();
