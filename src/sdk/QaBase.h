#pragma once
// Test hooks of the SDK.

class QaBase {
public:
    // Lets the next lookup build a fresh core after the last one was destroyed.
    static void reviveApp();
};
