// Whole wide texts saved and loaded as UTF-16LE with the byte-order mark FF FE.
#pragma once

#include <string>

namespace common {

class SeekableStream;
class Stream;

// Creates or replaces the file, unshared while it is written.
void SaveUnicodeFile(const std::wstring& fileName, const std::wstring& text);
// FF FE, then the text; no terminator.
void SaveUnicodeStream(Stream& stream, const std::wstring& text);
void LoadUnicodeFile(const std::wstring& fileName, std::wstring& text);
// The rest of the stream as UTF-16LE, a leading FF FE skipped; an empty source
// gives an empty text.
void LoadUnicodeStream(SeekableStream& stream, std::wstring& text);

} // namespace common
