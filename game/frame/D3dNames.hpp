// Direct3D values as the text files write them: the constant names without
// their common prefix (D3DFMT_, D3DPOOL_...), or a decimal number for a value
// without a name. Reading accepts a name with or without its prefix, or the
// digits of any value.
#pragma once

#include <string>

#include <d3d9.h>

namespace frame {

std::wstring D3dFormatToText(D3DFORMAT format);
std::wstring MultiSampleTypeToText(D3DMULTISAMPLE_TYPE type);
std::wstring SwapEffectToText(D3DSWAPEFFECT effect);
std::wstring PresentIntervalToText(UINT interval);
std::wstring PoolToText(D3DPOOL pool);
// Of the framework's device-creation settings (Device.hpp).
std::wstring DevTypeToText();
std::wstring VertexProcessingToText();
// "0", or the names of the flags set joined by " | "; bits without a name are left out.
std::wstring UsageToText(DWORD usage);

// False when the text is not recognised; out is meaningful only after true.
bool TextToD3dFormat(const std::wstring& text, D3DFORMAT& out);
bool TextToMultiSampleType(const std::wstring& text, D3DMULTISAMPLE_TYPE& out);
bool TextToSwapEffect(const std::wstring& text, D3DSWAPEFFECT& out);
bool TextToPresentInterval(const std::wstring& text, UINT& out);
bool TextToPool(const std::wstring& text, D3DPOOL& out);
// Into the framework's device-creation settings; untouched when not recognised.
bool TextToDevType(const std::wstring& text);
bool TextToAdapter(const std::wstring& text);
bool TextToVertexProcessing(const std::wstring& text);
// Names joined by '|', blanks around them allowed, each with or without
// "D3DUSAGE_"; "0" for none.
bool TextToUsage(const std::wstring& text, DWORD& out);

// Bytes per vertex of a flexible vertex format code.
UINT GetFvfVertexSize(DWORD fvf);

} // namespace frame
