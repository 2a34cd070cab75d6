/*
 * Prints the results of a few conversion and calendar calls for fixed inputs, each independent of
 * the others.
 */
#include "tour.hpp"

TOUR_STEP(frame, 10) {
    using vbt::fn;
    using vbt::take;
    tour::say("ZLVERSION() = \"%s\"", take(fn<BSTR()>("ZLVERSION")()).c_str());
    tour::say("ZLSETHEXTOLONG(\"FFFF\") = %d, (\"0FFFF\") = %d", fn<int(const char*)>("ZLSETHEXTOLONG")("FFFF"),
              fn<int(const char*)>("ZLSETHEXTOLONG")("0FFFF"));
    tour::say("ZLBINS(10) = %s", take(fn<BSTR(int)>("ZLBINS")(10)).c_str());
    tour::say("ZLOCT(-1) = %s", take(fn<BSTR(int)>("ZLOCT")(-1)).c_str());
    // The call returns nothing and writes both results through these pointers, so it must run
    // before they are printed.
    unsigned char day = 0, month = 0;
    fn<void(short, unsigned char*, unsigned char*)>("ZLOSTERN")(2027, &day, &month);
    tour::say("ZLOSTERN(2027) = %d.%d.", day, month);
    tour::say("ZLTIMEINTERVAL(3725) = %s", take(fn<BSTR(int)>("ZLTIMEINTERVAL")(3725)).c_str());
}
