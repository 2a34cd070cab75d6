#include "tour.hpp"

TOUR_STEP(frame, 10) {
    auto ZLVERSION = vbt::fn<BSTR()>("ZLVERSION");
    tour::say("ZLVERSION() = \"%s\"", vbt::take(ZLVERSION()).c_str());
}
