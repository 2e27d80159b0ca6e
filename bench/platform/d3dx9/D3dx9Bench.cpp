// Loading 2048 x 2048 PNG and DDS files (decoding and the texture's levels
// alone, and whole textures through the device), and drawing 2,000 short
// strings a frame through ID3DXFont.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <d3dx9.h>

#include "ImageFile.hpp"
#include "PixelFormat.hpp"
#include "TestImages.hpp"
#include "TextLayout.hpp"
#include "TexturePlan.hpp"

using namespace d3dxtest;

namespace {

constexpr UINT SIDE = 2048;
constexpr int STRINGS = 2000;

// Smooth colour with some grain, so PNG compresses as a photograph would.
std::vector<std::uint32_t> Picture()
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(SIDE) * SIDE);
    std::uint32_t seed = 2463534242u;
    for (UINT y = 0; y < SIDE; ++y) {
        for (UINT x = 0; x < SIDE; ++x) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const std::uint32_t grain = seed & 15;
            pixels[static_cast<std::size_t>(y) * SIDE + x] = 0xFF000000 | ((x / 8 + grain) & 255) << 16 |
                                                             ((y / 8 + grain) & 255) << 8 | (((x + y) / 16) & 255);
        }
    }
    return pixels;
}

const Bytes& Png()
{
    static const Bytes png = EncodePng(Picture(), SIDE, SIDE, 3);
    return png;
}

// DXT1 with its full chain of levels, made by our own encoder.
const Bytes& DxtDds()
{
    static const Bytes dds = [] {
        d3dx::IMAGE_FILE file;
        d3dx::ReadImageFile(Png().data(), Png().size(), false, file);
        d3dx::TEXTURE_REQUEST request;
        request.format = D3DFMT_DXT1;
        const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(file.info, request);
        Bytes texels;
        for (const d3dx::SURFACE_BITS& level : d3dx::BuildLevels(file, 0, layout, request))
            texels.insert(texels.end(), level.bits.begin(), level.bits.end());
        return Dds(DdsFourCCSpec(D3DFMT_DXT1, SIDE, SIDE, layout.levels), texels);
    }();
    return dds;
}

const Bytes& ArgbDds()
{
    static const Bytes dds = Dds(DdsArgbSpec(SIDE, SIDE, 1), ArgbBytes(Picture()));
    return dds;
}

void Decode(benchmark::State& state, const Bytes& file)
{
    for (auto _ : state) {
        d3dx::IMAGE_FILE image;
        benchmark::DoNotOptimize(d3dx::ReadImageFile(file.data(), file.size(), false, image));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}

// What D3DXCreateTextureFromFileInMemoryEx does before the device: the file
// read and the full chain of levels in the file's format.
void Levels(benchmark::State& state, const Bytes& file)
{
    for (auto _ : state) {
        d3dx::IMAGE_FILE image;
        d3dx::ReadImageFile(file.data(), file.size(), false, image);
        const d3dx::TEXTURE_REQUEST request;
        const d3dx::TEXTURE_LAYOUT layout = d3dx::PlanTexture(image.info, request);
        benchmark::DoNotOptimize(d3dx::BuildLevels(image, 0, layout, request));
    }
}

void BM_DecodePng(benchmark::State& state) { Decode(state, Png()); }
void BM_DecodeDdsDxt1(benchmark::State& state) { Decode(state, DxtDds()); }
void BM_DecodeDdsArgb(benchmark::State& state) { Decode(state, ArgbDds()); }
void BM_LevelsPng(benchmark::State& state) { Levels(state, Png()); }
void BM_LevelsDdsDxt1(benchmark::State& state) { Levels(state, DxtDds()); }
void BM_LevelsDdsArgb(benchmark::State& state) { Levels(state, ArgbDds()); }

BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDdsDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeDdsArgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelsPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelsDdsDxt1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelsDdsArgb)->Unit(benchmark::kMillisecond);

// One window and device for the benchmarks that draw, headless unless the
// environment says otherwise.
class Device {
public:
    static Device& Get()
    {
        static Device device;
        return device;
    }

    IDirect3DDevice9* device = nullptr;

private:
    Device()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"TidewickD3dxBench";
        RegisterClassW(&wc);
        m_Wnd = CreateWindowW(wc.lpszClassName, L"D3DX", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                              nullptr, nullptr, nullptr);
        m_D3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (!m_Wnd || !m_D3d)
            return;
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 1024;
        p.BackBufferHeight = 768;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.hDeviceWindow = m_Wnd;
        p.Windowed = TRUE;
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (FAILED(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Wnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                       &p, &device)))
            device = nullptr;
    }

    HWND m_Wnd = nullptr;
    IDirect3D9* m_D3d = nullptr;
};

void LoadTexture(benchmark::State& state, const Bytes& file)
{
    IDirect3DDevice9* device = Device::Get().device;
    if (!device) {
        state.SkipWithError("no Direct3D 9 device");
        return;
    }
    for (auto _ : state) {
        IDirect3DTexture9* texture = nullptr;
        const HRESULT hr = D3DXCreateTextureFromFileInMemory(device, file.data(), static_cast<UINT>(file.size()),
                                                             &texture);
        if (FAILED(hr)) {
            state.SkipWithError("the device makes no textures");
            return;
        }
        texture->Release();
    }
}

void BM_TexturePng(benchmark::State& state) { LoadTexture(state, Png()); }
void BM_TextureDdsDxt1(benchmark::State& state) { LoadTexture(state, DxtDds()); }
BENCHMARK(BM_TexturePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureDdsDxt1)->Unit(benchmark::kMillisecond);

std::vector<std::wstring> Captions()
{
    std::vector<std::wstring> captions;
    for (int i = 0; i < STRINGS; ++i)
        captions.push_back(L"Score " + std::to_wstring(i * 37 % 100000));
    return captions;
}

RECT CaptionRect(int i)
{
    const LONG x = (i % 8) * 128, y = (i / 8) % 48 * 16;
    return RECT{x, y, x + 128, y + 16};
}

// The layout alone, with glyphs of a fixed size.
void BM_LayoutStrings(benchmark::State& state)
{
    const std::vector<std::wstring> captions = Captions();
    d3dx::ATLAS_GLYPH glyph;
    glyph.advance = 8;
    glyph.width = 7;
    glyph.height = 11;
    const d3dx::GlyphLookup lookup = [&glyph](std::uint32_t) { return &glyph; };
    for (auto _ : state)
        for (int i = 0; i < STRINGS; ++i) {
            const RECT rect = CaptionRect(i);
            benchmark::DoNotOptimize(d3dx::LayoutText(captions[i], &rect, 0x125, 12, 3, lookup));
        }
    state.SetItemsProcessed(state.iterations() * STRINGS);
}
BENCHMARK(BM_LayoutStrings)->Unit(benchmark::kMillisecond);

// A frame of 2,000 captions, centred as the screens draw them (0x125).
void BM_DrawStrings(benchmark::State& state)
{
    IDirect3DDevice9* device = Device::Get().device;
    if (!device) {
        state.SkipWithError("no Direct3D 9 device");
        return;
    }
    ID3DXFont* font = nullptr;
    if (FAILED(D3DXCreateFontW(device, -12, 0, FW_NORMAL, 1, FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                               ANTIALIASED_QUALITY, 0, L"Arial", &font))) {
        state.SkipWithError("no font");
        return;
    }
    const std::vector<std::wstring> captions = Captions();
    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        bool drawn = true;
        for (int i = 0; i < STRINGS; ++i) {
            RECT rect = CaptionRect(i);
            drawn = font->DrawTextW(nullptr, captions[i].c_str(), -1, &rect, 0x125, 0xFFFFFFFF) != 0 && drawn;
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        if (!drawn) {
            state.SkipWithError("the device draws no text yet");
            break;
        }
    }
    font->Release();
    state.SetItemsProcessed(state.iterations() * STRINGS);
}
BENCHMARK(BM_DrawStrings)->Unit(benchmark::kMillisecond);

} // namespace
