/*
 * Saves and loads whole texts; the file forms open a FileStream and pass it to the stream forms.
 * Saving encodes everything into one byte string and writes it in a single call, while loading
 * copies the source into memory first and decodes it there. Each level adds its line to a passing
 * Error and rethrows the same object, so a fault in the stream step carries the stream line and
 * then the one with the file name.
 */
#include "Common/UnicodeFile.hpp"

#include "Common/Error.hpp"
#include "Common/FileStream.hpp"
#include "Common/Utf16.hpp"
#include "Common/VectorStream.hpp"

namespace common {

namespace {

const wchar_t* const SOURCE = L"Files";

} // namespace

void SaveUnicodeFile(const std::wstring& fileName, const std::wstring& text)
{
    try {
        FileStream file(fileName, FileStream::MODE_WRITE, true);
        SaveUnicodeStream(file, text);
    } catch (Error& e) {
        e.AddLine(L"Cannot save Unicode string to file: " + fileName, SOURCE, __LINE__);
        throw;
    }
}

void SaveUnicodeStream(Stream& stream, const std::wstring& text)
{
    try {
        std::string bytes = "\xFF\xFE";
        AppendUtf16Le(bytes, text.data(), text.size());
        stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    } catch (Error& e) {
        e.AddLine(L"Cannot save Unicode string to stream.", SOURCE, __LINE__);
        throw;
    }
}

void LoadUnicodeFile(const std::wstring& fileName, std::wstring& text)
{
    try {
        FileStream file(fileName, FileStream::MODE_READ, true);
        LoadUnicodeStream(file, text);
    } catch (Error& e) {
        e.AddLine(L"Cannot load Unicode characters from file: " + fileName, SOURCE, __LINE__);
        throw;
    }
}

void LoadUnicodeStream(SeekableStream& stream, std::wstring& text)
{
    try {
        VectorStream buffer;
        const std::uint32_t size = stream.GetSize();
        // The vector stream takes no capacity of 0; an empty source is an empty text.
        if (size > 0)
            buffer.Reserve(size);
        CopyStream(buffer, stream);
        // The copy leaves the position behind the last byte written, so reading has to start over.
        buffer.Rewind();
        unsigned char mark[2];
        // Reading the mark has already moved past it. If it is missing, or fewer than two bytes
        // came, the rewind gives those bytes back to the text: FF FE 41 00 and 41 00 both load as
        // "A".
        if (buffer.Read(mark, 2) != 2 || mark[0] != 0xFF || mark[1] != 0xFE)
            buffer.Rewind();
        text = buffer.ReadAllText();
    } catch (Error& e) {
        e.AddLine(L"Cannot load Unicode characters from stream.", SOURCE, __LINE__);
        throw;
    }
}

} // namespace common
