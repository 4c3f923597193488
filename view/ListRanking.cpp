#include "ListRanking.h"

#include <algorithm>
#include <chrono>
#include <system_error>

CListRanking::CListRanking(size_t nSampleLimit) {
    m_options.nSampleLimit = nSampleLimit;
}

CListRanking::~CListRanking() {
    Forget();
}

CListRanking::CKey CListRanking::KeyOf(const CExStringList& list) const {
    CKey key;
    key.nCount = list.GetCount();
    key.posHead = list.GetHeadPosition();
    key.posTail = list.GetTailPosition();
    // The ranker looks at one byte past its limit at most; a first line of any length costs no more.
    const size_t nWanted = m_options.nSampleLimit + 1;
    for (POSITION pos = key.posHead; pos && key.sample.size() < nWanted;) {
        const std::string_view line = list.GetNext(pos).View();
        key.sample.append(line.substr(0, nWanted - key.sample.size()));
    }
    return key;
}

void CListRanking::Forget() noexcept {
    m_pending = {}; // waits for a ranking under way (a few milliseconds at most)
    m_pResult.reset();
    m_key = {};
    m_bHeld = false;
}

bool CListRanking::IsUnderWay() const {
    return m_bHeld && !m_pResult && m_pending.valid() &&
           m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void CListRanking::Prepare(const CExStringList& list) {
    if (list.IsEmpty()) return;
    CKey key = KeyOf(list);
    if (m_bHeld && key == m_key) return; // held or under way already
    Forget();
    try {
        // The worker ranks a copy of the sample of its own.
        m_pending = std::async(std::launch::async, [sample = key.sample, options = m_options] {
            return RankDecodings(sample, options);
        });
    } catch (const std::system_error&) {
        return; // no thread: Get ranks when it is asked
    }
    m_key = std::move(key);
    m_bHeld = true;
}

std::shared_ptr<const CDecodeRanking> CListRanking::Get(const CExStringList& list) {
    CKey key = KeyOf(list);
    if (m_bHeld && key == m_key) {
        if (!m_pResult) {
            try {
                m_pResult = std::make_shared<const CDecodeRanking>(m_pending.get());
            } catch (...) {
                Forget();
                throw;
            }
        }
        return m_pResult;
    }
    Forget();
    m_pResult = std::make_shared<const CDecodeRanking>(RankDecodings(key.sample, m_options));
    m_key = std::move(key);
    m_bHeld = true;
    return m_pResult;
}
