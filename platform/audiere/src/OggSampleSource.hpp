#pragma once

#include <vorbis/vorbisfile.h>

#include <audiere.h>

namespace audiere_layer {

// Ogg Vorbis through libvorbisfile, read through the audiere file; gives signed
// 16-bit samples, one or two channels.
class OggSampleSource final : public audiere::RefImplementation<audiere::SampleSource> {
public:
    // Null when libvorbisfile cannot open the file or it has more than two channels.
    static OggSampleSource* Open(const audiere::FilePtr& file);

    void getFormat(int& channel_count, int& sample_rate, audiere::SampleFormat& sample_format) override;
    int read(int frame_count, void* buffer) override;
    void reset() override;
    bool isSeekable() override;
    int getLength() override;
    void setPosition(int position) override;
    int getPosition() override;

private:
    explicit OggSampleSource(const audiere::FilePtr& file);
    ~OggSampleSource() override;
    // Opens the file with libvorbisfile and takes its format.
    bool Start();

    audiere::FilePtr m_File;
    // libvorbisfile keeps pointers into this record: it never moves.
    OggVorbis_File m_Vorbis{};
    bool m_Opened = false;
    int m_Channels = 0;
    int m_Rate = 0;
    bool m_Seekable = false;
    int m_Length = 0;
};

} // namespace audiere_layer
