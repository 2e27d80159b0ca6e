// Words in pictures: DejaVu Sans from the system's fonts-dejavu-core, rendered
// through FreeType with its own hinting off, so the same text gives the same
// coverage on every machine with that font.
#pragma once

#include <string>

#include "tools/assetlib/Image.hpp"

namespace assetlib {

class Lettering {
public:
    // The face file under the DejaVu folder, e.g. "DejaVuSans-Bold.ttf".
    explicit Lettering(const std::string& faceFile);
    ~Lettering();
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    // The advance width of the UTF-8 text in pixels at the pixel size.
    double Measure(const std::string& text, int pixelSize) const;
    // Blends the text with its baseline starting at (x, baseline).
    void Draw(Image& image, const std::string& text, int pixelSize, double x, double baseline, const RGBA& color) const;
    // Centred on x, with a soft dark shadow and an outline for reading over art.
    void DrawTitle(Image& image, const std::string& text, int pixelSize, double centerX, double baseline,
                   const RGBA& fill, const RGBA& outline) const;

private:
    struct FACE;
    FACE* m_Face;
};

} // namespace assetlib
