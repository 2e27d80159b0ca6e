// The audiere sound library's interface, over SDL2 audio and libvorbisfile:
// reference-counted objects, files, sample sources (WAV and Ogg Vorbis), the
// audio device and its output streams.
//
// As in audiere, the Open... functions return a new object with a reference count
// of 0 (or null on failure); hold it in a RefPtr, which takes the first reference.
// Positions and lengths are in sample frames of the source's own rate.
#pragma once

#include <atomic>

// Windows builds of audiere give every interface call the stdcall convention.
#define ADR_CALL

namespace audiere {

class RefCounted {
protected:
    ~RefCounted() = default;

public:
    virtual void ADR_CALL ref() = 0;
    virtual void ADR_CALL unref() = 0;
};

template <typename T>
class RefPtr {
public:
    RefPtr(T* ptr = nullptr) : m_Ptr(ptr)
    {
        if (m_Ptr != nullptr)
            m_Ptr->ref();
    }
    RefPtr(const RefPtr<T>& other) : RefPtr(other.m_Ptr) {}
    ~RefPtr()
    {
        if (m_Ptr != nullptr)
            m_Ptr->unref();
    }

    RefPtr<T>& operator=(T* ptr)
    {
        // Take the new reference first: the old object may be the only holder of the new one.
        if (ptr != nullptr)
            ptr->ref();
        T* old = m_Ptr;
        m_Ptr = ptr;
        if (old != nullptr)
            old->unref();
        return *this;
    }
    RefPtr<T>& operator=(const RefPtr<T>& other) { return *this = other.m_Ptr; }

    T* get() const { return m_Ptr; }
    T* operator->() const { return m_Ptr; }
    T& operator*() const { return *m_Ptr; }
    explicit operator bool() const { return m_Ptr != nullptr; }

    friend bool operator==(const RefPtr<T>& a, const RefPtr<T>& b) { return a.m_Ptr == b.m_Ptr; }
    friend bool operator==(const RefPtr<T>& a, const T* b) { return a.m_Ptr == b; }

private:
    T* m_Ptr;
};

// The usual way to implement an interface: counts references and deletes itself
// when the last one goes.
template <class Interface>
class RefImplementation : public Interface {
protected:
    RefImplementation() = default;
    virtual ~RefImplementation() = default;

public:
    RefImplementation(const RefImplementation&) = delete;
    RefImplementation& operator=(const RefImplementation&) = delete;

    void ADR_CALL ref() override { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void ADR_CALL unref() override
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    std::atomic<int> m_RefCount{0};
};

class File : public RefCounted {
protected:
    ~File() = default;

public:
    enum SeekMode { BEGIN, CURRENT, END };

    // Reads up to size bytes; returns the number read, 0 at the end.
    virtual int ADR_CALL read(void* buffer, int size) = 0;
    virtual bool ADR_CALL seek(int position, SeekMode mode) = 0;
    virtual int ADR_CALL tell() = 0;
};
typedef RefPtr<File> FilePtr;

enum FileFormat {
    FF_AUTODETECT,
    FF_WAV,
    FF_OGG,
    FF_FLAC,
    FF_MP3,
    FF_MOD,
    FF_AIFF,
    FF_SPEEX,
};

// Samples in the machine's byte order: unsigned 8-bit or signed 16-bit.
enum SampleFormat { SF_U8, SF_S16 };

inline int GetSampleSize(SampleFormat format)
{
    return format == SF_U8 ? 1 : format == SF_S16 ? 2 : 0;
}

class SampleSource : public RefCounted {
protected:
    ~SampleSource() = default;

public:
    virtual void ADR_CALL getFormat(int& channel_count, int& sample_rate, SampleFormat& sample_format) = 0;
    // Reads up to frame_count frames of interleaved samples; returns the number read, 0 at the end.
    virtual int ADR_CALL read(int frame_count, void* buffer) = 0;
    virtual void ADR_CALL reset() = 0;
    virtual bool ADR_CALL isSeekable() = 0;
    // 0 when the source is not seekable.
    virtual int ADR_CALL getLength() = 0;
    virtual void ADR_CALL setPosition(int position) = 0;
    virtual int ADR_CALL getPosition() = 0;
};
typedef RefPtr<SampleSource> SampleSourcePtr;

class OutputStream : public RefCounted {
protected:
    ~OutputStream() = default;

public:
    // Starts or continues from the current position.
    virtual void ADR_CALL play() = 0;
    // Pauses: the position stays.
    virtual void ADR_CALL stop() = 0;
    // False again once a sound without repeat has played to its end; it is then back at its start.
    virtual bool ADR_CALL isPlaying() = 0;
    // Back to the start; playing or not stays as it was.
    virtual void ADR_CALL reset() = 0;
    virtual void ADR_CALL setRepeat(bool repeat) = 0;
    virtual bool ADR_CALL getRepeat() = 0;
    // 0 (silent) to 1 (full).
    virtual void ADR_CALL setVolume(float volume) = 0;
    virtual float ADR_CALL getVolume() = 0;
    // -1 (left) to 1 (right); the far side is attenuated, the near side stays at full volume.
    virtual void ADR_CALL setPan(float pan) = 0;
    virtual float ADR_CALL getPan() = 0;
    // 0.5 to 2: the playback rate's factor.
    virtual void ADR_CALL setPitchShift(float shift) = 0;
    virtual float ADR_CALL getPitchShift() = 0;
    virtual bool ADR_CALL isSeekable() = 0;
    virtual int ADR_CALL getLength() = 0;
    virtual void ADR_CALL setPosition(int position) = 0;
    virtual int ADR_CALL getPosition() = 0;
};
typedef RefPtr<OutputStream> OutputStreamPtr;

class AudioDevice : public RefCounted {
protected:
    ~AudioDevice() = default;

public:
    // Decodes ahead and, on the silent device, moves positions on with the clock. The
    // device does this on a thread of its own as well, so calling it is optional.
    virtual void ADR_CALL update() = 0;
    // A stream decoding the source as it plays; the stream keeps a reference to it.
    virtual OutputStream* ADR_CALL openStream(SampleSource* source) = 0;
    // A stream over a copy of the given samples.
    virtual OutputStream* ADR_CALL openBuffer(void* samples, int frame_count, int channel_count, int sample_rate,
                                               SampleFormat sample_format) = 0;
    // "sdl" or "null".
    virtual const char* ADR_CALL getName() = 0;
};
typedef RefPtr<AudioDevice> AudioDevicePtr;

// name: 0, "" or "autodetect" (the system's output, or the silent "null" device when
// there is none), "sdl" (the system's output or nothing), "null". Parameters are
// accepted and not used.
AudioDevice* OpenDevice(const char* name = nullptr, const char* parameters = nullptr);

// A disk file read through the C library; writeable opens it for update.
File* OpenFile(const char* filename, bool writeable);

SampleSource* OpenSampleSource(const FilePtr& file, FileFormat file_format = FF_AUTODETECT);
SampleSource* OpenSampleSource(const char* filename, FileFormat file_format = FF_AUTODETECT);

// Without streaming the whole source is decoded into memory now.
OutputStream* OpenSound(const AudioDevicePtr& device, const SampleSourcePtr& source, bool streaming = false);
OutputStream* OpenSound(const AudioDevicePtr& device, const FilePtr& file, bool streaming = false,
                        FileFormat file_format = FF_AUTODETECT);
OutputStream* OpenSound(const AudioDevicePtr& device, const char* filename, bool streaming = false,
                        FileFormat file_format = FF_AUTODETECT);

} // namespace audiere
