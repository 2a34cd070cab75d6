/*
 * Binds DLL exports by name, calls them on fixed inputs and reports each result through tour::say.
 * The string half works on literals alone. The file half shares one log in the temp folder, where
 * each call sees the lines that earlier calls left, so their order decides the line numbers
 * reported.
 */
#include "tour.hpp"

// Strings and paths, then a small log file edited line by line.
TOUR_STEP(text, 30) {
    using vbt::VbString;
    auto ZLGETFILEFROMPATH = vbt::fn<BSTR(const char*)>("ZLGETFILEFROMPATH");
    auto ZLGETEXTENSIONFROMFILE = vbt::fn<BSTR(BSTR*)>("ZLGETEXTENSIONFROMFILE");
    auto ZLSTRINGPARSE = vbt::fn<int32_t(BSTR*, BSTR*)>("ZLSTRINGPARSE");
    auto ZLSTRINGPARSEPOS = vbt::fn<BSTR(int32_t)>("ZLSTRINGPARSEPOS");
    auto ZLINSERTINSTRING = vbt::fn<BSTR(BSTR*, BSTR*, int32_t)>("ZLINSERTINSTRING");
    auto ZLFILEAPPEND = vbt::fn<int32_t(const char*, const char*)>("ZLFILEAPPEND");
    auto ZLFILESEARCHLINE = vbt::fn<int32_t(const char*, const char*, uint8_t*)>("ZLFILESEARCHLINE");
    auto ZLFILEDELETELINEBYTEXT = vbt::fn<int32_t(const char*, const char*, uint8_t*)>("ZLFILEDELETELINEBYTEXT");
    auto ZLFILEDELETEBYLINENUMBER = vbt::fn<int32_t(const char*, int32_t*)>("ZLFILEDELETEBYLINENUMBER");
    auto ZLSTRINGINFILE = vbt::fn<BSTR(BSTR*, BSTR*, BSTR*, int32_t)>("ZLSTRINGINFILE");

    VbString doc("C:\\Reports\\2026\\summary.final.txt");
    tour::say("ZLGETFILEFROMPATH(\"%s\") = \"%s\"", doc.val(), vbt::take(ZLGETFILEFROMPATH(doc.val())).c_str());
    tour::say("ZLGETEXTENSIONFROMFILE = \"%s\"", vbt::take(ZLGETEXTENSIONFROMFILE(doc.ref())).c_str());
    VbString csv("id;name;;city"), semi(";");
    // The count has to be taken first, because ZLSTRINGPARSEPOS receives it and not the string.
    int32_t n = ZLSTRINGPARSE(csv.ref(), semi.ref());
    tour::say("ZLSTRINGPARSE(\"%s\", \";\") = %d, positions \"%s\"", csv.val(), n,
              vbt::take(ZLSTRINGPARSEPOS(n)).c_str());
    VbString word("Zorlit"), ins(" DLL");
    // Position 99 lies far past the six characters of the word, so this shows an out-of-range
    // insert.
    tour::say("ZLINSERTINSTRING(\"Zorlit\", \" DLL\", 99) = \"%s\"",
              vbt::take(ZLINSERTINSTRING(word.ref(), ins.ref(), 99)).c_str());

    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    std::string log = std::string(tmp) + "zorlit-tour.log";
    // ZLFILEAPPEND adds to what is there, so a log left by an interrupted run would shift the line
    // numbers below. With no such file the delete fails harmlessly.
    DeleteFileA(log.c_str());
    for (const char* line : {"start", "Warning: disk low", "working", "WARNING: DISK LOW", "done"})
        ZLFILEAPPEND(log.c_str(), line);
    tour::say("ZLFILEAPPEND wrote 5 lines to %s", log.c_str());
    // 255 matches inside a line; the modes used below, 0 and 1, compare whole lines, ignoring and
    // respecting case.
    uint8_t part = 255;
    tour::say("ZLFILESEARCHLINE(\"disk\", part of a line) = line %d", ZLFILESEARCHLINE(log.c_str(), "disk", &part));
    VbString name(log), what("o"), sep(",");
    tour::say("ZLSTRINGINFILE(\"o\") = \"%s\"", vbt::take(ZLSTRINGINFILE(name.ref(), what.ref(), sep.ref(), 4096)).c_str());
    uint8_t anyCase = 0;
    tour::say("ZLFILEDELETELINEBYTEXT(\"warning: disk low\", any case) removed %d lines",
              ZLFILEDELETELINEBYTEXT(log.c_str(), "warning: disk low", &anyCase));
    int32_t first = 1;
    tour::say("ZLFILEDELETEBYLINENUMBER(1) = %d", ZLFILEDELETEBYLINENUMBER(log.c_str(), &first));
    uint8_t exact = 1;
    tour::say("now \"done\" is line %d", ZLFILESEARCHLINE(log.c_str(), "done", &exact));
    DeleteFileA(log.c_str());
}
