/*
 * Test doubles for the control package. Probe is a control whose four pointer handlers each append
 * one formatted line to a log vector owned by the test. It also sets the event's handled flag for
 * chosen actions, with separate lists for the pre pass and the normal pass. FakeImage counts
 * references and records each render position and the total update time. FakeText appends one line
 * per call and reports fixed metrics.
 */
#pragma once
// Small stand-ins for the tests of the control package: a control that logs
// the pointer events it sees, an image and a text object that record what
// is asked of them.

#include "ui/ulvo/IUlvoImageClass.h"
#include "ui/ulvo/IUlvoText.h"
#include "ui/ulvo/UlvoControl.h"

#include <string>
#include <vector>

namespace UlvoTest {

// Logs "<name> [pre ]<action> <x> <y>" for each pointer operation it runs,
// and marks the actions in `handles` as handled.
class Probe : public Ulvo::UlvoControl {
public:
    // The log is held by reference, so it must outlive the probe; several probes can share one
    // log, which then shows their events in call order.
    Probe(std::vector<std::string>& log, std::string name, Ulvo::UlvoPoint at, Ulvo::UlvoSize size)
        : UlvoControl(at, size, kAnchorTopLeft)
        , m_log(log)
        , m_name(std::move(name))
    {
    }

    void OnPointerUp(TouchEvent& e) override { Log("up", e); }
    void OnPointerMove(TouchEvent& e) override { Log("move", e); }
    void OnPointerDown(TouchEvent& e) override { Log("down", e); }
    void OnPointerCancel(TouchEvent& e) override { Log("cancel", e); }
    // Both flags are plain public fields read on every call, so a test can change them after the
    // probe is already in a tree.
    bool AcceptsPreEvents() const override { return acceptsPre; }
    bool AcceptsHandledPostEvents() const override { return acceptsHandledPost; }

    bool acceptsPre = false;
    bool acceptsHandledPost = false;
    // An action listed here marks the event handled in the normal pass; the pre pass reads
    // handlesInPre instead. Listing an action twice acts the same as listing it once.
    std::vector<PointerAction> handles;
    std::vector<PointerAction> handlesInPre;

private:
    void Log(const char* action, TouchEvent& e)
    {
        char line[96];
        // %g drops trailing zeros: a probe named "a" getting a pre-pass down at (3, 4) logs "a pre
        // down 3 4". Lines longer than the 96-byte buffer are cut short.
        std::snprintf(line, sizeof line, "%s %s%s %g %g", m_name.c_str(), e.preEvent ? "pre " : "",
            action, e.x, e.y);
        m_log.push_back(line);
        const auto& marks = e.preEvent ? handlesInPre : handles;
        for (PointerAction a : marks) {
            // This only ever sets handled: an event that arrives already handled stays so, and an
            // unlisted action leaves the flag as it came.
            if (a == e.action)
                e.handled = true;
        }
    }

    std::vector<std::string>& m_log;
    std::string m_name;
};

// An image of a given size and hot spot; counts its renders and updates.
class FakeImage : public Ulvo::IUlvoImageClass {
public:
    FakeImage(const char* name, Ulvo::UlvoSize size, Ulvo::UlvoPoint hotSpot = {})
        : m_name(name)
        , m_size(size)
        , m_hotSpot(hotSpot)
    {
    }
    int AddRef() override { return ++m_refs; }
    // The count starts at zero, so the first AddRef returns 1. The Release that brings it back to
    // 0 deletes the image, which must therefore be heap-allocated and not used afterwards.
    int Release() override
    {
        const int left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    int GetRefCount() override { return m_refs; }
    Ulvo::UlvoSize GetSize() override { return m_size; }
    Ulvo::UlvoPoint GetHotSpot() override { return m_hotSpot; }
    void Render(Ulvo::IUlvoGraphics*, float x, float y) override
    {
        // Positions are truncated to int, so a render of "dot" at (12.7, 3) logs "dot 12 3".
        renders.push_back(m_name + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    }
    // dt adds up across calls, so a test can check the total time passed down the tree.
    void Update(float dt) override { updated += dt; }

    const std::string& Name() const { return m_name; }
    std::vector<std::string> renders;
    float updated = 0;

private:
    int m_refs = 0;
    std::string m_name;
    Ulvo::UlvoSize m_size;
    Ulvo::UlvoPoint m_hotSpot;
};

// A text object that records the calls made on it.
class FakeText : public Ulvo::IUlvoText {
public:
    explicit FakeText(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    // Logging on destruction lets a test see when the text's owner frees it.
    ~FakeText() override { m_log.push_back("deleted"); }
    void Render(Ulvo::IUlvoGraphics*, float x, float y) override
    {
        m_log.push_back("Render " + Num(x) + " " + Num(y));
    }
    void SetText(const char16_t* text, float size) override { SetText(std::u16string(text), size); }
    void SetText(const std::u16string& text, float size) override
    {
        // Each char16_t unit is narrowed to one char, so only ASCII text reads back unchanged.
        m_log.push_back("SetText " + std::string(text.begin(), text.end()) + " " + Num(size));
    }
    void SetHeight(short h) override { m_log.push_back("SetHeight " + std::to_string(h)); }
    void SetWidth(short w) override { m_log.push_back("SetWidth " + std::to_string(w)); }
    // The fixed metrics (height 12, width 34, two lines) give layouts that depend on them
    // predictable numbers.
    float GetRealHeight() override { return 12; }
    float GetRealWidth() override { return 34; }
    int GetLineCount() const override { return 2; }
    void SetAlpha(float a) override { m_log.push_back("SetAlpha " + Num(a)); }
    void SetColor(unsigned c) override { m_log.push_back("SetColor " + std::to_string(c)); }
    void OnScale(float f) override { m_log.push_back("OnScale " + Num(f)); }
    void OnResize(bool keep) override { m_log.push_back(keep ? "OnResize 1" : "OnResize 0"); }
    void SetTextSize(float) override { }
    float GetTextSize() override { return 0; }

private:
    static std::string Num(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    std::vector<std::string>& m_log;
};

} // namespace UlvoTest
