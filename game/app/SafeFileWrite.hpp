// Replacing a file without ever losing its previous content: the new content
// goes to "<path>.tmp" beside it, is flushed to the disk and then renamed over
// the old file. Used for every file the game writes that a player would miss:
// the configuration, the high scores and the profiles.
#pragma once

#include <functional>
#include <string>

namespace common {
class Stream;
} // namespace common

// The writer fills the stream of the temporary file. Any failure (open, write,
// flush to the disk, rename) removes the temporary file and is rethrown; the old
// file stays whole.
// The errors read as those of writing the file in place ("Cannot open file: "
// and the path), with a line on the temporary file or the rename after them.
void SaveFileSafely(const std::wstring& path, const std::function<void(common::Stream&)>& write);

// A whole text as UTF-16LE with the byte-order mark FF FE, saved as above;
// errors end in "Cannot save Unicode string to file: " and the path.
void SaveUnicodeFileSafely(const std::wstring& path, const std::wstring& text);
