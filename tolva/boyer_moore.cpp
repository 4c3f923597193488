// Boyer-Moore search with the bad-character rule only: bminitialize prepares one pattern for the
// whole process, bmstrstr finds it in any number of texts.
#include "tolva.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

int32_t g_skip[256];      // distance from a byte's last occurrence to the pattern's last byte
int32_t g_length = 0;     // length of the prepared pattern; 0 before any preparation
unsigned char g_last = 0; // the prepared pattern's last byte: the only one whose entry is 0
uint8_t g_skip8[256];     // the same table in bytes, for patterns of up to 255 bytes: the shift
                          // loop is bound by load latency, and byte loads come back sooner

// The text's length is found only as far as the search gets, so a match near the start of a long
// text does not cost a pass over all of it: the bytes before known() are not the terminator. The
// look-ahead doubles each time, which keeps the extra reading in proportion to the search.
class text_extent {
public:
    explicit text_extent(const char* text, size_t first)
        : m_text(text), m_chunk(std::max<size_t>(first, 64)) {}

    size_t known() const { return m_known; }

    // Whether offset i lies before the terminator.
    bool covers(size_t i) {
        while (i >= m_known) {
            if (m_end_found) return false;
            const size_t chunk = std::max(m_chunk, i - m_known + 1);
            const size_t got = strnlen(m_text + m_known, chunk);
            m_known += got;
            m_end_found = got < chunk;
            m_chunk = std::min<size_t>(m_chunk * 2, size_t{1} << 20);
        }
        return true;
    }

private:
    const char* m_text;
    size_t m_known = 0;
    size_t m_chunk;
    bool m_end_found = false;
};

// Moves the window end on by the table's entries while they are not 0, four shifts at a time
// while those cannot reach the end of the known text (room bytes from the start); returns where
// it stopped.
template <typename Entry>
const unsigned char* skip_run(const Entry* skip, const unsigned char* w, size_t room, size_t bound) {
    while (room > bound) {
        const unsigned char* const from = w;
        Entry k;
        if ((k = skip[*w]) == 0) break;
        w += k;
        if ((k = skip[*w]) == 0) break;
        w += k;
        if ((k = skip[*w]) == 0) break;
        w += k;
        if ((k = skip[*w]) == 0) break;
        w += k;
        room -= static_cast<size_t>(w - from);
    }
    return w;
}

} // namespace

extern "C" void bminitialize(const char* pattern) {
    const size_t length = std::strlen(pattern);
    const auto m = static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
    std::fill(std::begin(g_skip), std::end(g_skip), m);
    const auto* p = reinterpret_cast<const unsigned char*>(pattern);
    for (int32_t k = 0; k < m; ++k)
        g_skip[p[k]] = m - 1 - k; // the last byte's entry ends as 0
    g_length = m;
    g_last = m > 0 ? p[m - 1] : 0;
    if (m <= UINT8_MAX)
        for (int c = 0; c < 256; ++c)
            g_skip8[c] = static_cast<uint8_t>(g_skip[c]);
}

extern "C" char* bmstrstr(const char* text, const char* pattern) {
    const int32_t m = g_length;
    // Nothing prepared, or a pattern shorter than the prepared one (it would be read past its end).
    if (m <= 0 || strnlen(pattern, static_cast<size_t>(m)) < static_cast<size_t>(m)) return nullptr;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const auto* p = reinterpret_cast<const unsigned char*>(pattern);
    const unsigned char last = p[m - 1];
    // With the prepared pattern, a window's last byte equals the pattern's exactly when its entry
    // is 0, and every other entry is at least 1: the loop below needs neither the comparison nor
    // the "at least one byte" of the shift. Another pattern takes the general loop.
    const bool prepared_last = last == g_last;
    const size_t step_bound = 4 * static_cast<size_t>(m); // four shifts never pass this
    text_extent extent(text, step_bound);
    size_t i = static_cast<size_t>(m - 1);
    for (;;) {
        // Move the window while its last byte does not match.
        if (prepared_last) {
            for (;;) {
                if (i < extent.known()) {
                    const size_t room = extent.known() - i;
                    const unsigned char* const w = m <= UINT8_MAX ? skip_run(g_skip8, t + i, room, step_bound)
                                                                  : skip_run(g_skip, t + i, room, step_bound);
                    i = static_cast<size_t>(w - t);
                }
                if (!extent.covers(i)) return nullptr;
                const int32_t k = g_skip[t[i]];
                if (k == 0) break;
                i += static_cast<size_t>(k);
            }
        } else {
            for (;;) {
                if (!extent.covers(i)) return nullptr;
                if (t[i] == last) break;
                i += static_cast<size_t>(std::max(1, g_skip[t[i]]));
            }
        }
        int32_t j = m - 1;
        for (;;) {
            if (j == 0) return const_cast<char*>(text + i);
            --i;
            --j;
            if (t[i] != p[j]) break;
        }
        // The shift counts from the mismatch: m - j moves the window on by exactly one byte.
        i += static_cast<size_t>(std::max(m - j, g_skip[t[i]]));
    }
}
