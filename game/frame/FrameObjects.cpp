/*
 * Keeps the two registration lists and turns a member-function pointer into one call per frame
 * object, walking the list in either direction. Both generic walks ask TakeEntry first, so the
 * Created mark decides who is called. The timer walk skips that question and calls objects
 * whatever their mark.
 */
#include "game/frame/FrameObjects.hpp"

#include "Common/Error.hpp"

namespace frame {

namespace {

const wchar_t* const SOURCE = L"Framework";

// Whether the entry takes part in the broadcast; marks it as the flag use says.
bool TakeEntry(FRAME_OBJECT_ENTRY& entry, CreatedFlag flag)
{
    switch (flag) {
    case CreatedFlag::Create:
        if (entry.Created)
            return false;
        // Set before the call, so an object whose OnCreate throws still gets OnDestroy from
        // ShutDown.
        entry.Created = true;
        return true;
    case CreatedFlag::Destroy:
        if (!entry.Created)
            return false;
        entry.Created = false;
        return true;
    case CreatedFlag::Ignore:
        break;
    }
    return true;
}

} // namespace

std::vector<FRAME_OBJECT_ENTRY> g_FrameObjects;
std::vector<IInputObject*> g_InputObjects;

void AddFrameObject(IFrameObject* object)
{
    g_FrameObjects.push_back(FRAME_OBJECT_ENTRY{object, false});
}

void AddInputObject(IInputObject* object)
{
    g_InputObjects.push_back(object);
}

// Indices, not iterators: an object may register another while it is called.
void Broadcast(FrameEvent operation, const std::wstring& errorContext, CreatedFlag flag)
{
    // The size is read again on each pass, so an object added during the walk is called in the
    // same broadcast.
    for (std::size_t i = 0; i < g_FrameObjects.size(); ++i) {
        if (!TakeEntry(g_FrameObjects[i], flag))
            continue;
        try {
            (g_FrameObjects[i].Object->*operation)();
        } catch (common::Error& e) {
            e.AddLine(errorContext, SOURCE, __LINE__);
            throw;
        }
    }
}

void BroadcastReverse(FrameEvent operation, CreatedFlag flag)
{
    // The test compares first and decrements after: with three entries the body sees 2, 1, 0, and
    // an empty list ends at once without wrapping.
    for (std::size_t i = g_FrameObjects.size(); i-- > 0;) {
        if (!TakeEntry(g_FrameObjects[i], flag))
            continue;
        try {
            (g_FrameObjects[i].Object->*operation)();
        } catch (...) {
        }
    }
}

void BroadcastTimer(std::uint32_t timerId)
{
    for (std::size_t i = 0; i < g_FrameObjects.size(); ++i) {
        try {
            g_FrameObjects[i].Object->OnTimer(timerId);
        } catch (common::Error& e) {
            e.AddLine(L"Error in OnTimer", SOURCE, __LINE__);
            throw;
        }
    }
}

} // namespace frame
