#pragma once
// An image of a fixed size for the particle tests: it draws nothing and
// counts its references (the last release destroys it).

#include "ui/ulvo/IUlvoImageClass.h"

class RecordingImage : public Ulvo::IUlvoImageClass {
public:
    RecordingImage(float width, float height)
        : m_size {width, height}
    {
    }
    int AddRef() override { return ++m_refCount; }
    int Release() override
    {
        const int left = --m_refCount;
        if (left == 0)
            delete this;
        return left;
    }
    int GetRefCount() override { return m_refCount; }
    Ulvo::UlvoSize GetSize() override { return m_size; }
    Ulvo::UlvoPoint GetHotSpot() override { return {0.0f, 0.0f}; }
    void Render(Ulvo::IUlvoGraphics*, float, float) override { }
    void Update(float) override { }

private:
    int m_refCount = 0;
    Ulvo::UlvoSize m_size;
};
