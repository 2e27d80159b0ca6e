// Names and descriptions of the result codes that the Direct3D 9 and D3DX 9
// layer and the COM calls around it return.
#include <dxerr.h>

namespace {

// One row of the lookup table. Both strings are literals, so they last as long as the program and
// can be handed out without copying.
struct DXERR_ENTRY {
    HRESULT code;
    const WCHAR* name;
    const WCHAR* description;
};

// Lets the table spell its codes as unsigned hexadecimal. Failure codes have the top bit set and
// do not fit a positive 32-bit HRESULT, so the value is first narrowed to a DWORD and then
// converted to the signed type: 0x88760818 becomes -2005530600, the form in which a caller's
// HRESULT compares equal.
constexpr HRESULT Code(unsigned long value)
{
    return static_cast<HRESULT>(static_cast<DWORD>(value));
}

// Each code appears once; of two rows with the same code, Find would only reach the first. Order
// is otherwise free. The 0x8876 rows are failures, while the 0x0876 rows share their facility but
// have the top bit clear, so they count as successes. The D3DX rows match the D3DXERR values in
// d3dx9.h: code 2900 is 0xB54, which gives 0x88760B54.
const DXERR_ENTRY g_Entries[] = {
    {Code(0x00000000), L"S_OK", L"The call succeeded"},
    {Code(0x00000001), L"S_FALSE", L"The call succeeded with a false result"},
    {Code(0x80004001), L"E_NOTIMPL", L"Not implemented"},
    {Code(0x80004002), L"E_NOINTERFACE", L"No such interface supported"},
    {Code(0x80004003), L"E_POINTER", L"Invalid pointer"},
    {Code(0x80004004), L"E_ABORT", L"Operation aborted"},
    {Code(0x80004005), L"E_FAIL", L"Unspecified error"},
    {Code(0x8000FFFF), L"E_UNEXPECTED", L"Catastrophic failure"},
    {Code(0x80070005), L"E_ACCESSDENIED", L"General access denied error"},
    {Code(0x80070006), L"E_HANDLE", L"Invalid handle"},
    {Code(0x8007000E), L"E_OUTOFMEMORY", L"Ran out of memory"},
    {Code(0x80070057), L"E_INVALIDARG", L"An invalid parameter was passed to the returning function"},

    {Code(0x88760818), L"D3DERR_WRONGTEXTUREFORMAT", L"Wrong texture format"},
    {Code(0x88760819), L"D3DERR_UNSUPPORTEDCOLOROPERATION", L"Unsupported color operation"},
    {Code(0x8876081A), L"D3DERR_UNSUPPORTEDCOLORARG", L"Unsupported color argument"},
    {Code(0x8876081B), L"D3DERR_UNSUPPORTEDALPHAOPERATION", L"Unsupported alpha operation"},
    {Code(0x8876081C), L"D3DERR_UNSUPPORTEDALPHAARG", L"Unsupported alpha argument"},
    {Code(0x8876081D), L"D3DERR_TOOMANYOPERATIONS", L"Too many operations"},
    {Code(0x8876081E), L"D3DERR_CONFLICTINGTEXTUREFILTER", L"Conflicting texture filter"},
    {Code(0x8876081F), L"D3DERR_UNSUPPORTEDFACTORVALUE", L"Unsupported factor value"},
    {Code(0x88760821), L"D3DERR_CONFLICTINGRENDERSTATE", L"Conflicting render state"},
    {Code(0x88760822), L"D3DERR_UNSUPPORTEDTEXTUREFILTER", L"Unsupported texture filter"},
    {Code(0x88760826), L"D3DERR_CONFLICTINGTEXTUREPALETTE", L"Conflicting texture palette"},
    {Code(0x88760827), L"D3DERR_DRIVERINTERNALERROR", L"Driver internal error"},
    {Code(0x88760866), L"D3DERR_NOTFOUND", L"Not found"},
    {Code(0x88760867), L"D3DERR_MOREDATA", L"More data"},
    {Code(0x88760868), L"D3DERR_DEVICELOST", L"Device lost"},
    {Code(0x88760869), L"D3DERR_DEVICENOTRESET", L"Device not reset"},
    {Code(0x8876086A), L"D3DERR_NOTAVAILABLE", L"Not available"},
    {Code(0x8876086B), L"D3DERR_INVALIDDEVICE", L"Invalid device"},
    {Code(0x8876086C), L"D3DERR_INVALIDCALL", L"Invalid call"},
    {Code(0x8876086D), L"D3DERR_DRIVERINVALIDCALL", L"Driver invalid call"},
    {Code(0x8876017C), L"D3DERR_OUTOFVIDEOMEMORY", L"Out of video memory"},
    {Code(0x8876021C), L"D3DERR_WASSTILLDRAWING", L"Was still drawing"},
    {Code(0x88760870), L"D3DERR_DEVICEREMOVED", L"Device removed"},
    {Code(0x88760874), L"D3DERR_DEVICEHUNG", L"Device hung"},
    {Code(0x0876086F), L"D3DOK_NOAUTOGEN", L"The call succeeded but no mipmaps will be generated automatically"},
    {Code(0x08760875), L"S_NOT_RESIDENT", L"The resource is not resident in video memory"},
    {Code(0x08760876), L"S_RESIDENT_IN_SHARED_MEMORY", L"The resource is resident in shared memory"},
    {Code(0x08760877), L"S_PRESENT_MODE_CHANGED", L"The display mode has changed"},
    {Code(0x08760878), L"S_PRESENT_OCCLUDED", L"The presentation area is occluded"},

    {Code(0x88760B54), L"D3DXERR_CANNOTMODIFYINDEXBUFFER", L"The index buffer cannot be modified"},
    {Code(0x88760B55), L"D3DXERR_INVALIDMESH", L"The mesh is invalid"},
    {Code(0x88760B56), L"D3DXERR_CANNOTATTRSORT", L"Attribute sort is not supported as an optimization technique"},
    {Code(0x88760B57), L"D3DXERR_SKINNINGNOTSUPPORTED", L"Skinning is not supported"},
    {Code(0x88760B58), L"D3DXERR_TOOMANYINFLUENCES", L"Too many influences specified"},
    {Code(0x88760B59), L"D3DXERR_INVALIDDATA", L"The data is invalid"},
    {Code(0x88760B5A), L"D3DXERR_LOADEDMESHASNODATA", L"The mesh has no data"},
    {Code(0x88760B5B), L"D3DXERR_DUPLICATENAMEDFRAGMENT", L"A fragment with that name already exists"},
    {Code(0x88760B5C), L"D3DXERR_CANNOTREMOVELASTITEM", L"The last item cannot be deleted"},
};

// Walks the table from the top and compares whole codes, so a success code without a row of its
// own, such as 2, is not taken for S_OK. The result points into the static table and stays valid;
// null means the code is not listed, and both callers must test for it.
const DXERR_ENTRY* Find(HRESULT hr)
{
    for (const DXERR_ENTRY& entry : g_Entries)
        if (entry.code == hr)
            return &entry;
    return nullptr;
}

} // namespace

// The result is never null, so it can go straight into a message. It belongs to the program and
// must not be freed. For example, 0x8876086C gives D3DERR_INVALIDCALL, and an unlisted code gives
// the fallback text.
const WCHAR* DXGetErrorStringW(HRESULT hr)
{
    const DXERR_ENTRY* entry = Find(hr);
    return entry != nullptr ? entry->name : L"Unknown";
}

// Uses the same lookup as DXGetErrorStringW, so a code known to one is known to both; only the
// fallback text differs.
const WCHAR* DXGetErrorDescriptionW(HRESULT hr)
{
    const DXERR_ENTRY* entry = Find(hr);
    return entry != nullptr ? entry->description : L"n/a";
}
