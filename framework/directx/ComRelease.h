#pragma once
// Dropping a reference held in a field: release it when there is one and forget it, so that
// a second clean-up finds nothing.

namespace Zest {

template <typename T>
void ReleaseAndNull(T*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace Zest
