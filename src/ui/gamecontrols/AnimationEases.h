#pragma once
// The game's shared ease objects, ready before any code runs and never
// destroyed. Animations hold pointers to them.

#include "ui/ulvo/animation/UlvoBackEase.h"
#include "ui/ulvo/animation/UlvoElasticEase.h"
#include "ui/ulvo/animation/UlvoQuadraticEase.h"

namespace Qorv::VantryDavivov::AnimationEases {

extern const Ulvo::UlvoQuadraticEase QuadraticEaseIn;
extern const Ulvo::UlvoQuadraticEase QuadraticEaseOut;
extern const Ulvo::UlvoBackEase BackEaseIn; // overshoot 1.70158
extern const Ulvo::UlvoBackEase BackEaseOut;
extern const Ulvo::UlvoElasticEase ElasticEaseIn; // period 0.3
extern const Ulvo::UlvoElasticEase ElasticEaseOut;
extern const Ulvo::UlvoElasticEase ElasticLongEaseIn; // period 0.5
extern const Ulvo::UlvoElasticEase ElasticLongEaseOut;

} // namespace Qorv::VantryDavivov::AnimationEases
