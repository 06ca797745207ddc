#pragma once
// A control that places itself in its parent on resize: each axis docks to
// the near edge (code 0), the centre (1) or the far edge (2) of the parent;
// another code keeps the parent's coordinate. With scale-with-parent it also
// scales with the parent's size against its design size, within a minimum
// and a maximum scale (-1: no bound). Anchored at its top left.

#include "ui/ulvo/UlvoControl.h"

namespace Ulvo {

class UlvoDockableControl : public UlvoControl {
public:
    // Which side of the parent sets the scale: 0 the shorter one, 1 the
    // height, 2 the width.
    enum ScaleCriteria : int32_t {
        kScaleByShorterSide = 0,
        kScaleByHeight = 1,
        kScaleByWidth = 2,
    };

    UlvoDockableControl(UlvoPoint position, UlvoSize size, unsigned char hDock, unsigned char vDock,
        bool scaleWithParent, ScaleCriteria criteria);

    // Stores both codes and docks again (keeping the scale when asked).
    void SetDock(unsigned char hDock, unsigned char vDock, bool keepScale);
    void OnResize(bool keepScale) override;

    unsigned char GetHorizontalDock() const { return m_hDock; }
    unsigned char GetVerticalDock() const { return m_vDock; }
    void SetMinScale(float scale) { m_minScale = scale; }
    void SetMaxScale(float scale) { m_maxScale = scale; }
    float GetMinScale() const { return m_minScale; }
    float GetMaxScale() const { return m_maxScale; }

private:
    float ScaleFromParent(const UlvoSize& size, const UlvoSize& unscaled) const;
    static float DockCoordinate(unsigned char code, float parentExtent, float extent, float keep);

    unsigned char m_hDock;
    unsigned char m_vDock;
    bool m_scaleWithParent;
    float m_minScale = 0.0f;
    float m_maxScale = 1.0f;
    ScaleCriteria m_criteria;
};

} // namespace Ulvo
