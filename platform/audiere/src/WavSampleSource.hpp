#pragma once

#include <audiere.h>

namespace audiere_layer {

// RIFF WAVE with PCM samples of 8 (unsigned) or 16 (signed) bits, one or two
// channels, read from the file as they are asked for.
class WavSampleSource final : public audiere::RefImplementation<audiere::SampleSource> {
public:
    // Null when the file is not such a WAV file or any chunk reaches past its end.
    static WavSampleSource* Open(const audiere::FilePtr& file);

    void getFormat(int& channel_count, int& sample_rate, audiere::SampleFormat& sample_format) override;
    int read(int frame_count, void* buffer) override;
    void reset() override;
    bool isSeekable() override;
    int getLength() override;
    void setPosition(int position) override;
    int getPosition() override;

private:
    struct FORMAT {
        int channels;
        int rate;
        audiere::SampleFormat sampleFormat;
        int frameSize;
    };

    WavSampleSource(const audiere::FilePtr& file, const FORMAT& format, int dataStart, int frames);

    audiere::FilePtr m_File;
    FORMAT m_Format;
    int m_DataStart;
    int m_Frames;
    int m_Position = 0;
    // The file failed under us: the sound ends here until it is repositioned.
    bool m_Failed = false;
};

} // namespace audiere_layer
