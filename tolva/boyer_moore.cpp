// Boyer-Moore search with the bad-character rule only: bminitialize prepares one pattern for the
// whole process, bmstrstr finds it in any number of texts.
#include "tolva.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

int32_t g_skip[256];     // distance from a byte's last occurrence to the pattern's last byte
int32_t g_length = 0;    // length of the prepared pattern; 0 before any preparation

// The text's length is found only as far as the search gets, so finding a pattern near the start
// of a long text does not cost a pass over all of it. Tracks the bytes known to be non-zero.
class text_extent {
public:
    explicit text_extent(const char* text) : m_text(text) {}

    // Whether offset i lies before the terminator.
    bool covers(size_t i)
    {
        while (i >= m_known) {
            if (m_end_found) return false;
            const size_t chunk = std::max<size_t>(4096, i - m_known + 1);
            const size_t got = strnlen(m_text + m_known, chunk);
            m_known += got;
            m_end_found = got < chunk;
        }
        return true;
    }

private:
    const char* m_text;
    size_t m_known = 0;
    bool m_end_found = false;
};

} // namespace

extern "C" void bminitialize(const char* pattern)
{
    const size_t length = std::strlen(pattern);
    const auto m = static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
    std::fill(std::begin(g_skip), std::end(g_skip), m);
    const auto* p = reinterpret_cast<const unsigned char*>(pattern);
    for (int32_t k = 0; k < m; ++k) g_skip[p[k]] = m - 1 - k; // the last byte's entry ends as 0
    g_length = m;
}

extern "C" char* bmstrstr(const char* text, const char* pattern)
{
    const int32_t m = g_length;
    // Nothing prepared, or a pattern shorter than the prepared one (it would be read past its end).
    if (m <= 0 || strnlen(pattern, static_cast<size_t>(m)) < static_cast<size_t>(m)) return nullptr;
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    const auto* p = reinterpret_cast<const unsigned char*>(pattern);
    const unsigned char last = p[m - 1];
    text_extent extent(text);
    size_t i = static_cast<size_t>(m - 1);
    for (;;) {
        // A mismatch on the window's last byte moves on by its skip entry, at least one byte.
        unsigned char c;
        for (;;) {
            if (!extent.covers(i)) return nullptr;
            c = t[i];
            if (c == last) break;
            const int32_t skip = g_skip[c];
            i += static_cast<size_t>(skip > 1 ? skip : 1);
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
