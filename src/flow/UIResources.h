#pragma once
// The UI's shared resources: the seat colours of the event log and the
// game-information panel, the display names of tokens and the icons of the
// current token sets. One object-runtime object; the UI event presenter holds
// its only reference (UIResources::resources() at construction, released when
// the presenter is destroyed). Main thread only.

#include "objects/runtime/dClass.h"

#include <cstdint>
#include <string>
#include <vector>

class UIImage;

namespace Qorv::VantryDavivov {

class UIResources : public dCocoa::dObject {
    D_DECLARE_CLASS(UIResources, dCocoa::dObject)

public:
    struct Color {
        float r, g, b, a;
    };

    // The icons of one token set.
    struct TokenImage {
        std::string name; // the set's name
        UIImage* smallIcon = nullptr; // owned
        UIImage* icon = nullptr; // owned; painted without its top and bottom two rows
    };

    // The singleton, made on first use with one reference for the caller.
    static UIResources* resources();

    dCocoa::dObject* init() override;

    // The colour of seats 0 to 3; grey for any other value.
    Color getPlayerColor(int seat) const;
    // Loads the icons of the token sets of the current game type ("RushTokens"
    // on the speed board, "Tokens" otherwise), replacing the earlier table.
    void loadResourcesFromRules();
    // The string id of a token's display name ("StringID" of its set among
    // the tokens); 0 for a token without a set or without that value.
    static uint32_t getTokenNameFromId(const std::string& tokenId);

    const std::vector<TokenImage>& tokenImages() const { return s_TokenImages; }

protected:
    UIResources() = default;
    void dealloc() override;

private:
    static void releaseTokenImages();

    static Color s_Colors[4];
    static Color s_DefaultColor;
    static std::vector<TokenImage> s_TokenImages;
    static UIResources* s_pResources;
};

} // namespace Qorv::VantryDavivov
