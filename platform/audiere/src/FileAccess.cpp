/*
 * Wraps a file's read, seek and tell so that exceptions come back as error values, and joins short
 * reads into one.
 */
#include "FileAccess.hpp"

namespace audiere_layer {

int SafeRead(audiere::File& file, void* buffer, int size)
{
    int total = 0;
    try {
        while (total < size) {
            const int got = file.read(static_cast<char*>(buffer) + total, size - total);
            // A count outside the space that is left would move the next read out of the buffer,
            // so it counts as a failure.
            if (got < 0 || got > size - total)
                return -1;
            if (got == 0)
                break;
            total += got;
        }
    } catch (...) {
        return -1;
    }
    return total;
}

bool SafeSeek(audiere::File& file, int position, audiere::File::SeekMode mode)
{
    try {
        return file.seek(position, mode);
    } catch (...) {
        return false;
    }
}

int SafeTell(audiere::File& file)
{
    try {
        return file.tell();
    } catch (...) {
        return -1;
    }
}

} // namespace audiere_layer
