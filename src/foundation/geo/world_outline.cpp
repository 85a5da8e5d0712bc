// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/geo/world_outline.h"

#include <cstdint>

namespace nimbrel {

namespace {

// Decodes a binary outline: the signature, a four-byte count of lines, then for each line a
// one-byte kind, a four-byte point count and eight bytes per point, longitude first. Fields are
// drawn in that order through one Reader, and the first mismatch refuses the whole input, so a
// partial outline is not returned.
constexpr std::string_view MAGIC = "NBMAP001";

// Little-endian fields read byte by byte, so the file means the same on every system.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool take(std::size_t n, std::uint32_t& out) {
        // Compared by subtraction so that a large `n` cannot overflow; this relies on pos_ not
        // passing the end.
        if (bytes_.size() - pos_ < n) return false;
        out = 0;
        for (std::size_t i = 0; i < n; ++i)
            out |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i]))
                   << (8 * i);
        pos_ += n;
        return true;
    }
    std::size_t left() const { return bytes_.size() - pos_; }

  private:
    std::string_view bytes_;
    // Starts past the signature, so a Reader may be built only once the signature has been
    // matched; on shorter input the subtractions above would wrap.
    std::size_t pos_ = MAGIC.size();
};

// The cast restores the sign of millionths of a degree: 4294467296 becomes -500000, which is -0.5.
double degrees(std::uint32_t field) {
    return static_cast<std::int32_t>(field) / 1e6;
}

}  // namespace

std::optional<WorldOutline> decode_world_outline(std::string_view bytes) {
    if (!bytes.starts_with(MAGIC)) return std::nullopt;
    Reader in(bytes);
    std::uint32_t count = 0;
    if (!in.take(4, count)) return std::nullopt;
    WorldOutline outline;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t kind = 0;
        std::uint32_t points = 0;
        if (!in.take(1, kind) || kind > 1 || !in.take(4, points)) return std::nullopt;
        // Checked before reserving, so a damaged count cannot ask for gigabytes.
        if (in.left() / 8 < points) return std::nullopt;
        std::vector<GeoPoint> line;
        line.reserve(points);
        for (std::uint32_t p = 0; p < points; ++p) {
            std::uint32_t lon = 0;
            std::uint32_t lat = 0;
            // The results need no check, since the size test above guarantees eight bytes per
            // point.
            in.take(4, lon);
            in.take(4, lat);
            line.push_back({degrees(lat), degrees(lon)});
        }
        (kind == 0 ? outline.land : outline.borders).push_back(std::move(line));
    }
    if (in.left() != 0) return std::nullopt;
    return outline;
}

}  // namespace nimbrel
