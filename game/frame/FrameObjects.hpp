// The registries of frame objects and input objects, and the broadcast rules:
// events that build state go first to last and stop at the first error, which
// gets a context line; events that tear state down go last to first, reach
// every object and swallow errors, so nothing is left half torn down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frame/IFrameObject.hpp"
#include "game/frame/IInputObject.hpp"

namespace frame {

struct FRAME_OBJECT_ENTRY {
    IFrameObject* Object;  // not owned
    bool Created;
};

// Registration order; objects are never removed.
extern std::vector<FRAME_OBJECT_ENTRY> g_FrameObjects;
extern std::vector<IInputObject*> g_InputObjects;

void AddFrameObject(IFrameObject* object);
void AddInputObject(IInputObject* object);

using FrameEvent = void (IFrameObject::*)();

// How a broadcast uses the created flag: Create calls only objects not created
// yet and marks them just before the call, Destroy calls only created objects
// and unmarks them just before the call, so the two pair up per object.
enum class CreatedFlag { Ignore, Create, Destroy };

// First to last. A common::Error gets the context line and propagates at once.
void Broadcast(FrameEvent operation, const std::wstring& errorContext, CreatedFlag flag = CreatedFlag::Ignore);
// Last to first; every object is called, exceptions are swallowed.
void BroadcastReverse(FrameEvent operation, CreatedFlag flag = CreatedFlag::Ignore);
// First to last, context line "Error in OnTimer".
void BroadcastTimer(std::uint32_t timerId);

// Offers an event to the input objects in order until one handles it.
template <class Handler>
bool OfferInput(Handler&& handler)
{
    for (std::size_t i = 0; i < g_InputObjects.size(); ++i)
        if (handler(*g_InputObjects[i]))
            return true;
    return false;
}

} // namespace frame
