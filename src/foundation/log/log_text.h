// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nimbrel {

// Turns the log file's bytes into clean text as they are read, piece by piece: byte sequences
// that are not valid UTF-8 are dropped, and LF, CR and CRLF all become one line feed. Where the
// pieces end never changes the text.
class LogTextNormalizer {
  public:
    // Appends the clean text of `bytes` to `out`; what a piece leaves open (a cut sequence, or a
    // CR whose LF may come next) waits for the next piece.
    void append(std::string_view bytes, std::string& out);
    // Ends the text: an open CR ends a line, a cut sequence is dropped.
    void finish(std::string& out);

  private:
    void decode(std::string_view bytes, bool last, std::string& out);

    std::string pending_;
};

// The clean text of bytes already in memory.
std::string normalize_log_text(std::string_view bytes);

// Where the file may be cut inside `region` (a stretch of it) so that the clean text of what
// comes before the cut followed by that of what comes after is the clean text of the whole:
// just after the region's first line end or, in a region without one, at the first byte that
// starts a character. Returns the cut's offset into `region`.
std::size_t log_split_point(std::string_view region);

// Line feeds in clean text.
std::size_t count_lines(std::string_view text);

// A message as one log line: control characters (C0, DEL, C1) and the line and paragraph
// separators written as visible escapes ("\x1b", "\u0085", "\u2028"), so that text from
// outside can neither end the line early nor speak to a terminal that shows the file.
std::string one_line_message(std::string_view message);

}  // namespace nimbrel
