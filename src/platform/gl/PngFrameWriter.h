#pragma once
// Writes the frames of a run as numbered PNG files ("frame_000000.png", ...)
// into one directory, for --frames DIR.

#include "platform/gl/FrameImage.h"

#include <string>

namespace Platform::Gl {

class IGlContext;

class PngFrameWriter {
public:
    // Creates `directory` (and its parents) when missing. False with the
    // reason in `error` (optional) when it cannot be made.
    bool Open(const std::string& directory, std::string* error);
    bool IsOpen() const { return !m_directory.empty(); }

    // Reads the context's current frame (before Present) and writes it as the
    // next numbered file. The number advances only on success.
    bool WriteFrame(IGlContext& context, std::string* error);
    bool WriteImage(const FrameImage& image, std::string* error);

    unsigned FramesWritten() const { return m_next; }
    // The path the frame numbered `index` is written to.
    std::string FramePath(unsigned index) const;

private:
    std::string m_directory;
    unsigned m_next = 0;
    FrameImage m_scratch;
};

} // namespace Platform::Gl
