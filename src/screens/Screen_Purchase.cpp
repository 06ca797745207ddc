/*
 * Copies the buy request into the screen and records its price; a null request keeps the previous
 * copy and records 0.
 */
#include "screens/Screen_Purchase.h"

namespace Qorv::VantryDavivov {

void Screen_Purchase::init(const PurchaseInit* request)
{
    if (request != nullptr)
        m_Request = *request;
    record("init", {request ? request->price : 0});
}

} // namespace Qorv::VantryDavivov
