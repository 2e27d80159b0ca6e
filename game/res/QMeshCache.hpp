// A small cache of poses ordered from the least to the most recently used
// entry. Entries stamped with the current frame are never dropped, so what a
// frame was handed stays valid until the frame ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "Common/SharedPtr.hpp"
#include "game/res/QMeshPose.hpp"

namespace res {

template <typename ENTRY>
class QMeshCache {
public:
    // The first match from the least recently used end, moved to the other end
    // and stamped with the frame; null when none matches.
    ENTRY* Find(const QMESH_POSE_KEY& key, float tolerance, std::uint32_t frame)
    {
        for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
            if (!(*it)->Key.Matches(key, tolerance))
                continue;
            m_Entries.splice(m_Entries.end(), m_Entries, it);
            ENTRY* entry = m_Entries.back().get();
            entry->Stamp = frame;
            return entry;
        }
        return nullptr;
    }

    // Appends at the most recently used end.
    ENTRY* Add(const SharedPtr<ENTRY>& entry)
    {
        m_Entries.push_back(entry);
        return entry.get();
    }

    // Drops the least recently used entries while more than maxEntries remain
    // and the oldest is stamped before the frame.
    void Trim(std::size_t maxEntries, std::uint32_t frame)
    {
        while (m_Entries.size() > maxEntries && m_Entries.front()->Stamp < frame)
            m_Entries.pop_front();
    }

    void Clear() { m_Entries.clear(); }
    std::size_t GetCount() const { return m_Entries.size(); }

private:
    std::list<SharedPtr<ENTRY>> m_Entries;
};

} // namespace res
