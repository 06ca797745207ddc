#pragma once
// An image file made into an engine texture and painted through the 2-D
// drawing. Until the object layer's images are built this part stands in for
// it: it keeps the file path, whether the file was found, and the
// sub-rectangle it would paint; nothing is decoded or drawn.

#include <string>

class CGLImage {
public:
    // Looks the file up at once (a missing file leaves the image without
    // texture).
    explicit CGLImage(const char* path);
    CGLImage(const CGLImage&) = delete;
    CGLImage& operator=(const CGLImage&) = delete;

    // The part of the image painted runs from (left, top) to
    // (width + right, height + bottom), in pixels.
    struct SubRect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    void setSubRect(int left, int top, int right, int bottom)
    {
        m_SubRect = {left, top, right, bottom};
    }
    const SubRect& subRect() const { return m_SubRect; }

    // False when the file was missing.
    bool hasTexture() const { return m_bFound; }
    const std::string& path() const { return m_Path; }

private:
    std::string m_Path;
    bool m_bFound = false;
    SubRect m_SubRect;
};
