// CListRanking: the ranked decodings of the start of a list, made ahead of the command that shows
// them. Prepare, run while the program is idle after the list changed, notes the list's start and
// ranks it on a worker thread; Get hands that ranking out only while the list
// still starts with the same bytes and has the same line count and end lines, and ranks anew
// otherwise, so that what it gives is never the ranking of an earlier list.
#pragma once

#include "DecodeRanker.h"
#include "ExStringList.h"

#include <future>
#include <memory>
#include <string>

class CListRanking {
public:
    // Ranks at most nSampleLimit bytes of a list's start.
    explicit CListRanking(size_t nSampleLimit);
    // Waits for a ranking under way.
    ~CListRanking();
    CListRanking(const CListRanking&) = delete;
    CListRanking& operator=(const CListRanking&) = delete;

    // Starts ranking the list's start on a worker thread, unless a ranking of the list as it is now
    // is held or under way. An empty list is not ranked.
    // When no thread can start, nothing is made ahead and Get ranks.
    void Prepare(const CExStringList& list);
    // The ranking of the list as it is now: the one made ahead (waited for while under way), else
    // one made now. Throws what ranking throws (std::bad_alloc).
    std::shared_ptr<const CDecodeRanking> Get(const CExStringList& list);
    // Drops what is held (the list changed).
    void Forget() noexcept;
    // TRUE while the worker is still ranking what Prepare handed it.
    bool IsUnderWay() const;

private:
    // What a ranking was made of: the sample's bytes, and the list's line count and end lines.
    struct CKey {
        std::string sample;
        int nCount = 0;
        POSITION posHead = nullptr;
        POSITION posTail = nullptr;
        bool operator==(const CKey&) const = default;
    };
    CKey KeyOf(const CExStringList& list) const;

    RankOptions m_options;
    bool m_bHeld = false; // m_key names a ranking held or under way
    CKey m_key;
    std::future<CDecodeRanking> m_pending; // the worker's ranking until Get takes it
    std::shared_ptr<const CDecodeRanking> m_pResult;
};
