#include "sdk/QaBase.h"

#include "sdk/KorrinBaseCore.h"

void QaBase::reviveApp()
{
    KorrinBaseCore::revive();
}
