// What the resources share when they load: the device they create their
// objects on, a data file read whole, the resource manager's log line, and the
// text an effect parameter is looked up by.
#pragma once

#include <string>
#include <vector>

#include <d3d9.h>

namespace res {

// frame::Dev; throws when there is no device, so nothing is called through a
// null one.
IDirect3DDevice9* MustGetDevice();

// Through g_Vfs; an absolute name is read from disk.
std::vector<unsigned char> ReadResourceFile(const std::wstring& fileName);

// At the resource-manager level, when the logger exists.
void LogResource(const std::wstring& text);
// "<kind>: Loading "<name>" from: <file>".
void LogLoading(const std::wstring& kind, const std::wstring& name, const std::wstring& fileName);

// In the system's ANSI code page; empty when the text does not convert.
std::string WideToNarrow(const std::wstring& text);

} // namespace res
