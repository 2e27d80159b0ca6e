// A stream that works through another one, the inner stream, which it does not own.
#pragma once

#include "Common/Stream.hpp"

namespace common {

class OverlayStream : public Stream {
public:
    explicit OverlayStream(Stream* inner) : m_Inner(inner) {}

protected:
    Stream* GetInner() const { return m_Inner; }

private:
    Stream* m_Inner;
};

} // namespace common
