/*
 * Reads the on-screen rotation of a view by multiplying its transform with the transforms of all
 * its superviews and turning the product into whole degrees.
 */
#include "objects/views/ViewRotation.h"

#include "objects/views/MPP_UIView.h"

#include <algorithm>
#include <cmath>

int ViewRotationInDegrees(MPP_UIView* view)
{
    CGAffineTransform product = {1, 0, 0, 1, 0, 0};
    for (; view != nullptr; view = view->superview) {
        product = CGAffineTransformConcat(product, view->_get_transform());
    }
    // Clamping keeps acos and asin in their domain when rounding puts a or b just past ±1.
    const double a = std::clamp(static_cast<double>(product.a), -1.0, 1.0);
    const double b = std::clamp(static_cast<double>(product.b), -1.0, 1.0);
    // a = -1 gives acos = 180. a = 0, b = -1 gives asin = -90.
    const double radians = static_cast<int>(product.a) != 0 ? std::acos(a) : std::asin(b);
    return static_cast<int>(std::lround(radians * 180.0 / M_PI));
}
