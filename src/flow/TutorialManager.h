#pragma once
// The tutorial steps: for each of the 47 steps the bubbles that make it up
// (localised text, the point on the screen it is drawn at, bubble style). The
// texts and styles are fixed; the points come from a positions file with one
// section per display size class.

#include "files/tuning/OverrrideSystemManager.h"
#include "ui/ulvo/UlvoCommon.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::VantryDavivov {

class TutorialManager : public Qorv::OverrrideSystemManager {
public:
    static constexpr int kSteps = 47;

    struct Bubble {
        uint32_t textId = 0;
        float x = 0.0f;
        float y = 0.0f;
        int32_t mascotFrame = -1;
        uint8_t style = 0;
    };
    using TutorialData = std::vector<Bubble>;

    static TutorialManager* GetInstance();
    static void Destroy();

    // The step's bubbles; null for -1 and ids outside 0 to 46.
    const TutorialData* GetTutorialData(int id) const;
    // Adds the bubbles of the step named `key` at `points`; unknown keys add nothing.
    void InitTutorial(const char* key, const std::vector<Ulvo::UlvoPoint>& points);
    // Size class whose section of the positions file is read (1 to 5).
    static void SetScreenSizeClass(int sizeClass);

protected:
    void ParseJson(const std::string& text) override;

private:
    TutorialManager();

    static TutorialManager* sTutorialManagerInstance;
    TutorialData m_Steps[kSteps];
};

} // namespace Qorv::VantryDavivov
