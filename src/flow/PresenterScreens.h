#pragma once
// Short forms the UI event presenter uses on the screen stack: show n and
// hide n are the screen's show() and hide(0), and screen n is up while the
// stack has it pushed or being pushed. Private to the presenter's files.

#include "ui/ScreenManager.h"

namespace Qorv::VantryDavivov::Presenter {

inline ScreenController* ScreenById(short id)
{
    return ScreenManager::GetInstance()->GetScreenById(id);
}

// The game screen of type T (its kId row).
template <typename T> T* ScreenOf()
{
    return static_cast<T*>(ScreenById(T::kId));
}

inline bool IsUp(short id)
{
    return ScreenManager::GetInstance()->IsScreenPushedOrBeingPushed(id);
}

inline void Show(short id)
{
    ScreenById(id)->show();
}

inline void Hide(short id)
{
    ScreenById(id)->hide(0);
}

// A NUL-terminated heap copy of 16-bit text (null for null).
char16_t* DuplicateText(const char16_t* text);
// A heap copy of the localised string `id`.
char16_t* LocalisedText(uint32_t id);

} // namespace Qorv::VantryDavivov::Presenter
