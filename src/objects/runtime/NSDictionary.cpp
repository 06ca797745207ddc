/*
 * Defines both dictionary classes. initWithCapacity resets the dObject part, then rebuilds the
 * inherited hash table for Item-sized entries.
 */
#include "objects/runtime/NSDictionary.h"

D_IMPLEMENT_CLASS(NSDictionary, "NSDictionary", dCocoa::dDict)
D_IMPLEMENT_CLASS(NSMutableDictionary, "NSMutableDictionary", NSDictionary)

NSMutableDictionary* NSMutableDictionary::initWithCapacity(unsigned long n)
{
    dObject::init();
    CHashTable::initWithCapacity(sizeof(Item), static_cast<long>(n));
    return this;
}
