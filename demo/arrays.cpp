/*
 * Takes a Long array and a string array through the library's sort, search, insert and delete
 * calls and prints the elements after each change. Every step works on what the previous one left
 * behind, so moving a call changes the lines printed after it. The join helpers read the element
 * memory directly, and their callers must pass a count that fits the array.
 */
#include <string>

#include "tour.hpp"

namespace {
template <class T>
std::string join(vbt::VbArray& a, long n) {
    std::string s;
    for (long k = 0; k < n; ++k) s += (k ? ", " : "") + std::to_string(a.data<T>()[k]);
    return s;
}
std::string joinStrings(vbt::VbArray& a, long n) {
    std::string s;
    // The first element gets an opening quote, later ones a comma before it.
    for (long k = 0; k < n; ++k) s += (k ? ", \"" : "\"") + vbt::text(a.data<BSTR>()[k]) + "\"";
    return s;
}
}  // namespace

TOUR_STEP(arrays, 20) {
    using vbt::fn;
    auto sortL = fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYL");
    vbt::VbArray longs(VT_I4, 6, 1);  // Dim a(1 To 6) As Long
    const int values[] = {42, -7, 1000, 0, 42, 5};
    // The data pointer counts from 0 whatever the lower bound, so index 0 is a(1).
    for (int k = 0; k < 6; ++k) longs.data<int>()[k] = values[k];
    tour::say("Long array (1 To 6): %s", join<int>(longs, 6).c_str());
    sortL(longs.ref(), 0, 0, 0);
    tour::say("ZLSORTARRAYL a(), 0, 0, 0      -> %s", join<int>(longs, 6).c_str());
    // Ascending order is -7, 0, 5, 42, 42, 1000; turning round the four elements from subscript 2
    // gives -7, 42, 42, 5, 0, 1000.
    sortL(longs.ref(), 2, 4, 1);
    tour::say("ZLSORTARRAYL a(), 2, 4, True   -> %s (subscripts 2 to 5 descending)", join<int>(longs, 6).c_str());

    vbt::VbString op(">");
    int at = fn<int(SAFEARRAY**, int, int, short, BSTR*)>("ZLSEARCHARRAYL")(longs.ref(), 0, 0, 40, op.ref());
    tour::say("ZLSEARCHARRAYL a(), 0, 0, 40, \">\" = %d (first element above 40)", at);
    fn<void(SAFEARRAY**, int, int, int)>("ZLINSERTINARRAYL")(longs.ref(), 3, 0, 99);
    tour::say("ZLINSERTINARRAYL a(), 3, 0, 99 -> %s", join<int>(longs, 6).c_str());
    fn<void(SAFEARRAY**, int, int, int)>("ZLDELETEINARRAYL")(longs.ref(), 1, 0, 0);
    tour::say("ZLDELETEINARRAYL a(), 1, 0, 0  -> %s", join<int>(longs, 6).c_str());

    vbt::VbArray names(VT_BSTR, 5, 0);
    const char* texts[] = {"pear", "Apple", "apple", "", "Banana"};
    // A null BSTR is how VB holds an empty string, so the sort meets one here.
    for (int k = 0; k < 5; ++k) names.data<BSTR>()[k] = *texts[k] ? vbt::ansi(texts[k]) : nullptr;
    fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYSTR")(names.ref(), 0, 0, 0);
    tour::say("ZLSORTARRAYSTR (byte order)    -> %s", joinStrings(names, 5).c_str());
    vbt::VbString fill("cherry");
    fn<void(SAFEARRAY**, int, int, BSTR)>("ZLDELETEINARRAYSTR")(names.ref(), 0, 0, fill.b);
    tour::say("ZLDELETEINARRAYSTR s(), 0, 0, \"cherry\" -> %s", joinStrings(names, 5).c_str());

    // A null SAFEARRAY pointer is what VB passes for an array without ReDim.
    SAFEARRAY* undimensioned = nullptr;
    sortL(&undimensioned, 0, 0, 0);
    tour::say("an undimensioned array is left alone: %s", undimensioned ? "no" : "yes");
}
