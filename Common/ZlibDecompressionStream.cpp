#include "Common/ZlibDecompressionStream.hpp"

#include <zlib.h>

#include "Common/Error.hpp"
#include "Common/ZlibError.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE_NAME = L"Zlib";
// Each inflate call ends in zlib's slow decoder and copies its output into the
// 32 KB history window, so small input blocks cost: with 4096 bytes the stream
// ran 13-15% behind a one-call uncompress, with 64 KB 2-5%. A file source
// also makes one system call per block.
constexpr std::uint32_t INPUT_BUFFER_SIZE = 64 * 1024;

} // namespace

class ZlibDecompressionStream_pimpl {
public:
    ZlibDecompressionStream_pimpl() = default;
    ~ZlibDecompressionStream_pimpl() { inflateEnd(&Inflater); }
    ZlibDecompressionStream_pimpl(const ZlibDecompressionStream_pimpl&) = delete;
    ZlibDecompressionStream_pimpl& operator=(const ZlibDecompressionStream_pimpl&) = delete;

    z_stream Inflater{};
    unsigned char Input[INPUT_BUFFER_SIZE];
    std::uint32_t InputCount = 0;
    bool Finished = false;

    void FillInput(Stream& source)
    {
        InputCount = source.Read(Input, INPUT_BUFFER_SIZE);
        Inflater.next_in = Input;
        Inflater.avail_in = InputCount;
    }
};

ZlibDecompressionStream::ZlibDecompressionStream(Stream* source)
    : OverlayStream(source)
{
    auto pimpl = std::make_unique<ZlibDecompressionStream_pimpl>();
    z_stream& inflater = pimpl->Inflater;
    // inflateEnd in the state's destructor is harmless before a successful init.
    inflater.zalloc = Z_NULL;
    inflater.zfree = Z_NULL;
    inflater.opaque = Z_NULL;
    pimpl->FillInput(*source);
    const int result = inflateInit(&inflater);
    if (result != Z_OK)
        throw ZlibError(result, L"Cannot initialize zlib decompression.", SOURCE_NAME, __LINE__);

    // No output space: zlib takes the header, and an empty stream ends here. A
    // damaged header shows at the first Read. zlib refuses a null output pointer
    // even for no space.
    unsigned char none = 0;
    inflater.next_out = &none;
    inflater.avail_out = 0;
    if (inflate(&inflater, Z_NO_FLUSH) == Z_STREAM_END)
        pimpl->Finished = true;
    m_Pimpl = std::move(pimpl);
}

ZlibDecompressionStream::~ZlibDecompressionStream() = default;

void ZlibDecompressionStream::Flush()
{
    GetInner()->Flush();
}

std::uint32_t ZlibDecompressionStream::Read(void* data, std::uint32_t bytes)
{
    ZlibDecompressionStream_pimpl& state = *m_Pimpl;
    if (state.Finished || bytes == 0)
        return 0;
    z_stream& inflater = state.Inflater;
    inflater.next_out = static_cast<Bytef*>(data);
    inflater.avail_out = bytes;
    for (;;) {
        if (inflater.avail_in == 0) {
            state.FillInput(*GetInner());
            if (state.InputCount == 0)
                throw Error(L"Zlib decompression stream error: Unfinished data.", SOURCE_NAME, __LINE__);
        }
        const int result = inflate(&inflater, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            state.Finished = true;
            return bytes - inflater.avail_out;
        }
        if (result != Z_OK)
            throw ZlibError(result, L"Zlib compression stream error.", SOURCE_NAME, __LINE__);
        if (inflater.avail_out == 0)
            return bytes;
    }
}

bool ZlibDecompressionStream::End()
{
    return m_Pimpl->Finished;
}

} // namespace common
