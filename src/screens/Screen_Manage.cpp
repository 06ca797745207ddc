/*
 * Records the manage dialog's init with the requested square, or -1 when the request is null.
 */
#include "screens/Screen_Manage.h"

namespace Qorv::VantryDavivov {

void Screen_Manage::init(const ManageInit* request)
{
    record("init", {request ? request->square : -1});
}

} // namespace Qorv::VantryDavivov
