/*
 * Defines the eight shared eases: quadratic, back and elastic, each as an in and an out, with the
 * long elastic pair differing only in its period. constinit makes the compiler reject any of them
 * that cannot be built at compile time.
 */
#include "ui/gamecontrols/AnimationEases.h"

namespace Qorv::VantryDavivov::AnimationEases {

namespace {

constexpr float kOvershoot = 1.70158f;
constexpr float kPeriod = 0.3f;
constexpr float kLongPeriod = 0.5f;

} // namespace

// Constant-initialised, so they are usable from other objects' initialisers.
constinit const Ulvo::UlvoQuadraticEase QuadraticEaseIn {Ulvo::kEaseIn};
constinit const Ulvo::UlvoQuadraticEase QuadraticEaseOut {Ulvo::kEaseOut};
constinit const Ulvo::UlvoBackEase BackEaseIn {Ulvo::kEaseIn, kOvershoot};
constinit const Ulvo::UlvoBackEase BackEaseOut {Ulvo::kEaseOut, kOvershoot};
constinit const Ulvo::UlvoElasticEase ElasticEaseIn {Ulvo::kEaseIn, kPeriod};
constinit const Ulvo::UlvoElasticEase ElasticEaseOut {Ulvo::kEaseOut, kPeriod};
constinit const Ulvo::UlvoElasticEase ElasticLongEaseIn {Ulvo::kEaseIn, kLongPeriod};
constinit const Ulvo::UlvoElasticEase ElasticLongEaseOut {Ulvo::kEaseOut, kLongPeriod};

} // namespace Qorv::VantryDavivov::AnimationEases
