// Resources made in code and kept for as long as their maker lives: locked
// right after they are made (the manager owns them until they are deleted),
// unlocked and deleted together.
#pragma once

#include "game/res/IResource.hpp"

namespace res {

template <class T> T* MakeLocked(T* resource)
{
    resource->IResource::Lock();
    return resource;
}

template <class T> void UnlockAndDelete(T*& resource)
{
    if (resource == nullptr)
        return;
    resource->IResource::Unlock();
    delete resource;
    resource = nullptr;
}

} // namespace res
