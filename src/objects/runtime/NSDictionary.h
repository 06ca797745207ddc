#pragma once
// The platform-named dictionaries of the view layer.

#include "objects/runtime/dDict.h"

class NSDictionary : public dCocoa::dDict {
    D_DECLARE_CLASS(NSDictionary, dCocoa::dDict)

protected:
    NSDictionary() = default;
};

class NSMutableDictionary : public NSDictionary {
    D_DECLARE_CLASS(NSMutableDictionary, NSDictionary)

public:
    // Rebuilds the (new, empty) table with n buckets.
    virtual NSMutableDictionary* initWithCapacity(unsigned long n);

protected:
    NSMutableDictionary() = default;
};
