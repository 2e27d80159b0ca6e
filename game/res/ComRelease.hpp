// Releases a Direct3D object held by a resource and forgets it.
#pragma once

namespace res {

template <class T> void SafeRelease(T*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}

} // namespace res
