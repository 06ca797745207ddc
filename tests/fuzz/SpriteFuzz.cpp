// Reads the input as a sprite file, then measures every frame under every
// transform and plays every animation for a few updates.
#include "gfx/lumora/OIPAssetStream.h"
#include "gfx/lumora/cDravo.h"
#include "gfx/lumora/cDravoPlayer.h"

#include "files/xml/XmlMemoryInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs over 65536 bytes are skipped.
    if (size > 1u << 16)
        return 0;
    XmlTest::MemoryInput input(data, size);
    Lumora::cDravo sprite;
    {
        // The reader lives only in this block, so it is gone before any frame is measured or
        // played.
        Lumora::OIPAssetStream reader(&input);
        if (!sprite.LoadData(&reader))
            return 0;
    }
    // At most 64 frames, each measured under transforms 0 to 7, so up to 512 RectFrame calls.
    for (int frame = 0; frame < sprite.FrameCount() && frame < 64; ++frame) {
        for (int transform = 0; transform < 8; ++transform)
            sprite.RectFrame(frame, 1, 2, transform);
    }
    Lumora::cDravoPlayer player;
    player.SetSprite(&sprite);
    // At most 16 animations, each advanced eight times by 0.05, 0.4 in total.
    for (int anim = 0; anim < sprite.AnimCount() && anim < 16; ++anim) {
        player.SetCrtAnim(anim);
        for (int step = 0; step < 8; ++step) {
            player.UpdateCrtAnim(0.05f);
            // The frame must stay in 0 to AFrameCount-1; for an animation reporting no frames only
            // a negative frame aborts.
            if (player.GetFrame() < 0
                || (sprite.AFrameCount(anim) > 0 && player.GetFrame() >= sprite.AFrameCount(anim)))
                std::abort();
            player.Render(0, 0);
        }
    }
    return 0;
}
