#pragma once
// The font faces and text effects of the screens. Until the UI toolkit and
// the text library are built it holds no text service.

namespace Qorv::Text {
class TextService;
}

namespace Qorv::VantryDavivov {

class GameFontManager {
public:
    static GameFontManager* GetInstance();
    // The text service the fonts use; null while none exists.
    Text::TextService* GetTextService() const { return m_pTextService; }

private:
    GameFontManager() = default;
    Text::TextService* m_pTextService = nullptr;
};

} // namespace Qorv::VantryDavivov
